// What the commands on the Qt layers share: their one application object, the base folder they
// work on, and its database.
#pragma once

#include <QCoreApplication>

#include <memory>
#include <string>

namespace aerolavra::rtv {

// What a command's application object needs of the screen.
enum class Tela {
    nenhuma,    // the database only: a core application
    foraDaTela, // pages and fonts without GL: a GUI application, offscreen unless QT_QPA_PLATFORM says otherwise
    servidor,   // draws with GL: a GUI application on the display server, which must be there
};

// The application object for the rest of the command, named as the tool. Empty, after saying so,
// when `tela` is servidor and no display server is named; `comando` names the command then.
std::unique_ptr<QCoreApplication> criarAplicacao(Tela tela, const std::string& comando = {});

// The track files are found where the program would find them: under this base folder.
void usarPastaBase(const std::string& base);

// Whether the base folder holds a database; when it does not, says so.
bool bancoExiste(const std::string& base);

} // namespace aerolavra::rtv
