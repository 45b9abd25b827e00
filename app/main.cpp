// aerolavra: the program. With the single argument "versao" it prints the version (and puts it on
// the clipboard when there is a display) and ends without showing anything; otherwise it runs
// full-screen until it is switched off, or ended for maintenance or by SIGTERM.

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QOpenGLContext>

#include <cstdio>
#include <string_view>

#include "app/aplicacao.h"
#include "app/principal.h"
#include "app/sinais.h"
#include "util/pastas.h"
#include "util/sistema.h"

namespace {

int mostrarVersao(int argc, char** argv) {
    const std::string versao = aerolavra::versaoSistema();
    std::printf("%s\n", versao.c_str());
    std::fflush(stdout);
    if (!aerolavra::temTela()) {
        return 0;
    }
    // A display that cannot be reached leaves the version on standard output only.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb;wayland;offscreen");
    }
    QGuiApplication aplicacao(argc, argv);
    QGuiApplication::clipboard()->setText(QString::fromStdString(versao));
    QGuiApplication::processEvents();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const auto inicio = aerolavra::Relogio::now();
    aerolavra::ignorarLimiteTamanhoArquivo();
    if (argc > 1 && std::string_view(argv[1]) == "versao") {
        return mostrarVersao(argc, argv);
    }
    aerolavra::TAplicacaoQt qt(argc, argv);
    qt.setQuitOnLastWindowClosed(false);
    // The map is drawn with GL: a platform without it (Qt's offscreen one, a display server
    // without GLX) cannot show the program's screens at all, and Qt itself fails on the first
    // frame. Told and ended instead: on the panel in the system's own box, which widgets draw
    // without GL; on a platform that shows nothing, on standard error only.
    if (QOpenGLContext contexto; !contexto.create()) {
        const QString plataforma = QGuiApplication::platformName();
        std::fprintf(stderr, "aerolavra: ChoosePixelFormat failed. (sem OpenGL nesta tela: %s)\n",
                     qPrintable(plataforma));
        if (plataforma != QLatin1String("offscreen") && plataforma != QLatin1String("minimal")) {
            QMessageBox::critical(nullptr, QStringLiteral("Error"), QStringLiteral("ChoosePixelFormat failed."));
        }
        return 1;
    }
    aerolavra::TAplicacao aplicacao(QString::fromStdString(aerolavra::pastaBase()), inicio);
    qt.aoFalhar = [&aplicacao](const QString& mensagem) { aplicacao.falhaNaoTratada(mensagem); };
    aerolavra::tratarSinaisDeTermino(&aplicacao.principal(), [&aplicacao] { aplicacao.sair(0); });
    aplicacao.mostrar();
    QApplication::exec();
    aplicacao.encerrar();
    return aplicacao.codigoSaida();
}
