/*
 * Creates the single Qt application object a command runs under, points track-file lookup at a
 * base folder through the environment, and checks that a base folder holds a database. Which Qt
 * class is built depends on `Tela`, and only the display-server case can fail.
 */
#include "aplicacao_rtv.h"

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>

#include "comandos.h"
#include "records/banco.h"
#include "util/sistema.h"

namespace aerolavra::rtv {

std::unique_ptr<QCoreApplication> criarAplicacao(Tela tela, const std::string& comando) {
    // Qt keeps the count and the words for the application's whole life.
    static int argc = 1;
    static char nome[] = "aerolavra-rtv";
    static char* argv[] = {nome, nullptr};
    switch (tela) {
    case Tela::nenhuma:
        return std::make_unique<QCoreApplication>(argc, argv);
    case Tela::foraDaTela:
        // A page needs fonts, not a display.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return std::make_unique<QGuiApplication>(argc, argv);
    case Tela::servidor:
        break;
    }
    // With no display server, the message goes to standard error through falhar, and the caller
    // gets an empty pointer to test.
    if (!temTela(true)) {
        falhar(comando + " desenha com OpenGL e precisa de um servidor gráfico; sem tela, rode com xvfb-run -a");
        return nullptr;
    }
    return std::make_unique<QGuiApplication>(argc, argv);
}

void usarPastaBase(const std::string& base) {
    ::setenv("AEROLAVRA_HOME", base.c_str(), 1);
}

bool bancoExiste(const std::string& base) {
    // The database path under `base` comes from caminhoBanco, the same lookup the program uses.
    if (std::filesystem::exists(caminhoBanco(QString::fromStdString(base)).toStdString())) {
        return true;
    }
    falhar("não há banco de dados em " + base);
    return false;
}

} // namespace aerolavra::rtv
