// What the commands of aerolavra-rtv share: exit statuses, the usage error, and the commands
// that live in files of their own because they need the Qt layers.
#pragma once

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace aerolavra::rtv {

constexpr int saidaUso = 2;
constexpr int saidaFalha = 1;

inline int erroUso(const std::string& mensagem) {
    std::cerr << "aerolavra-rtv: " << mensagem << " (veja aerolavra-rtv --help)\n";
    return saidaUso;
}

// Whether a display server is there for the commands that draw with GL.
inline bool temTela() {
    for (const char* variavel : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* valor = std::getenv(variavel);
        if (valor != nullptr && *valor != '\0') {
            return true;
        }
    }
    return false;
}

// Each takes the arguments after its own name.
int comandoBanco(const std::vector<std::string>& args);
int comandoMapa(const std::vector<std::string>& args);
int comandoGravar(const std::vector<std::string>& args);
int comandoReproduzir(const std::vector<std::string>& args);
// exportar, importar and limpar
int comandoTransferencia(const std::string& comando, const std::vector<std::string>& args);

// The job's number in a track file's name: "trabalho57.rtv" is job 57; "0" without digits.
std::string idDoNome(const std::string& caminho);
int comandoPagina(const std::vector<std::string>& args);

} // namespace aerolavra::rtv
