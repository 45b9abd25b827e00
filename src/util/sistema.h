#pragma once
// How the program reaches the operating system: developer mode, starting other programs,
// making folders and listing files, the version string. Paths use "/", and a folder handed to
// the listings ends in "/" (one is added when it does not). Where a long step lets the screen
// keep painting, the caller passes `processarMensagens`, which is called at those points.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace aerolavra {

using ProcessarMensagens = std::function<void()>;

// True when $AEROLAVRA_DESENVOLVEDOR is "1" at the first call; later changes are not seen.
bool modoDesenvolvedor();

// The version of this build: its date, "YYYY.MM.DD".
std::string versaoSistema();

// A write past the process's file-size limit then fails with an error the writer reports (a lost
// record, a failed command), instead of the signal that would end the program without a word.
// Called once at the start of every program and tool.
void ignorarLimiteTamanhoArquivo();

// True when the environment names a display server: $DISPLAY or $WAYLAND_DISPLAY, not empty.
// With `plataformaQtConta` a platform named in $QT_QPA_PLATFORM (offscreen, minimal, eglfs...)
// counts too: the tools draw wherever they are told to.
bool temTela(bool plataformaQtConta = false);

// 0 for no letter (the current drive), otherwise the letter in capitals minus 64 (A is 1).
int numeroDrive(std::string_view letra);

// Starts `programa` (a path, or a name looked up on PATH) with `argumentos`, in the program's
// own folder, and waits without time limit until it ends. True when it could be started,
// whatever its exit status.
bool executarEsperar(const std::string& programa, const std::vector<std::string>& argumentos = {});

// Starts `programa` with `argumentos` in a session of its own and does not wait for it. False
// only when it could not be started.
bool executarPrograma(const std::string& programa, const std::vector<std::string>& argumentos = {},
                      const ProcessarMensagens& processarMensagens = {});

// True when `pasta` is a folder, otherwise creates it (one level only) and says whether that
// worked.
bool garantirPasta(const std::string& pasta, const ProcessarMensagens& processarMensagens = {});

// Appends the name of every folder in `pasta`, "." and ".." included, in name order. A link to
// a folder is not a folder here, so a listing never runs round a loop of links.
void listarPastas(const std::string& pasta, std::vector<std::string>& lista);

// True when `nome` matches `mascara` ("*" any run of characters, "?" any one), without regard to
// the case of ASCII letters: pen-drives carry both "TRABALHO1.RTV" and "trabalho1.rtv".
bool mascaraCombina(std::string_view mascara, std::string_view nome);

// Appends `pasta` followed by the name of every entry that matches `mascara` (files and folders
// alike, but never "." or ".."), in name order; then, when `recursivo`, the same for every
// sub-folder, so the entries of a folder come before those of its sub-folders. An empty `pasta`
// lists nothing.
void listarArquivos(std::string_view mascara, const std::string& pasta, bool recursivo, std::vector<std::string>& lista,
                    const ProcessarMensagens& processarMensagens = {});

} // namespace aerolavra
