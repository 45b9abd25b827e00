// What the commands of aerolavra-rtv share: exit statuses, the usage error, the reading of their
// options, and the commands that live in files of their own because they need the Qt layers.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace aerolavra::rtv {

constexpr int saidaUso = 2;
constexpr int saidaFalha = 1;

inline int erroUso(const std::string& mensagem) {
    std::cerr << "aerolavra-rtv: " << mensagem << " (veja aerolavra-rtv --help)\n";
    return saidaUso;
}

// A failure of the command's work (a file, the database): said on standard error.
inline int falhar(const std::string& mensagem) {
    std::cerr << "aerolavra-rtv: " << mensagem << "\n";
    return saidaFalha;
}

// One option of a command. With a value ("--base PASTA") it takes the argument after it, which
// `ler` keeps or refuses with the text of the usage error; a flag ("--percurso") takes none and
// `ler` gets an empty text. An option without its value is unknown, as any other word.
struct TOpcao {
    std::string nome;
    std::function<std::optional<std::string>(const std::string& valor)> ler;
    bool comValor = true;
};

// Reads a command's arguments in order: the options of `opcoes`, and each other word that
// `palavra` takes (a file). 0 when every argument was taken; otherwise the usage error of the
// first one that was not, said as erroUso says it.
int lerArgumentos(const std::vector<std::string>& args, const std::vector<TOpcao>& opcoes,
                  const std::function<bool(const std::string&)>& palavra = {});

TOpcao opcaoTexto(std::string nome, std::string& destino);
TOpcao opcaoMarca(std::string nome, bool& destino);
// "--trabalho N": a job's number, 1 or more.
TOpcao opcaoTrabalho(std::optional<std::int64_t>& destino);
TOpcao opcaoTrabalho(std::vector<std::int64_t>& destino); // the option may come again
// A whole number, 0 or more.
TOpcao opcaoInteiro(std::string nome, std::optional<std::int32_t>& destino);
// A decimal number with a comma or a point, 0 or more; with `positivo`, more than 0.
TOpcao opcaoReal(std::string nome, double& destino, bool positivo = false);
TOpcao opcaoReal(std::string nome, std::optional<double>& destino, bool positivo = false);
// The one plain word of a command: a word that does not start with "-", taken once.
std::function<bool(const std::string&)> umArquivo(std::string& destino);

// Each takes the arguments after its own name.
int comandoBanco(const std::vector<std::string>& args);
int comandoMapa(const std::vector<std::string>& args);
int comandoGravar(const std::vector<std::string>& args);
int comandoReproduzir(const std::vector<std::string>& args);
// exportar, importar and limpar
int comandoTransferencia(const std::string& comando, const std::vector<std::string>& args);
// area, exportar-gis and relatorio
int comandoArea(const std::vector<std::string>& args);
int comandoGis(const std::vector<std::string>& args);
int comandoRelatorio(const std::vector<std::string>& args);

// The job's number in a track file's name: "trabalho57.rtv" is job 57; "0" without digits.
std::string idDoNome(const std::string& caminho);
int comandoPagina(const std::vector<std::string>& args);

} // namespace aerolavra::rtv
