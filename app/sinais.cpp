#include "app/sinais.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace aerolavra {

namespace {

// The handler may only make async-signal-safe calls: it writes one byte into a socket that the
// user-interface thread watches.
int descritores[2] = {-1, -1};

void aoSinal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto escrito = ::write(descritores[0], &byte, 1);
}

} // namespace

void tratarSinaisDeTermino(QObject* contexto, std::function<void()> aoTerminar) {
    if (descritores[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, descritores) != 0) {
        return;
    }
    auto* notificador = new QSocketNotifier(descritores[1], QSocketNotifier::Read, contexto);
    QObject::connect(notificador, &QSocketNotifier::activated, contexto, [aoTerminar] {
        char byte = 0;
        if (::read(descritores[1], &byte, 1) == 1) {
            aoTerminar();
        }
    });
    struct sigaction acao {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (const int sinal : std::array{SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(sinal, &acao, nullptr);
    }
}

} // namespace aerolavra
