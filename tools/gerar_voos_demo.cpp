// gerar-voos-demo PASTA: writes the demonstration flights ArquivoVoo1.demo and ArquivoVoo2.demo
// into PASTA (created when missing). Run by the build; the files are installed beside the track
// files.

#include <filesystem>
#include <iostream>

#include "util/sistema.h"
#include "voo_demo.h"

int main(int argc, char** argv) {
    aerolavra::ignorarLimiteTamanhoArquivo();
    if (argc != 2) {
        std::cerr << "uso: gerar-voos-demo PASTA\n";
        return 2;
    }
    const std::filesystem::path pasta = argv[1];
    std::error_code erro;
    std::filesystem::create_directories(pasta, erro);
    for (int numero = 1; numero <= aerolavra::demo::quantidadeVoos; ++numero) {
        const std::filesystem::path arquivo = pasta / aerolavra::demo::nomeArquivoVoo(numero);
        if (!aerolavra::demo::gravarArquivoVoo(numero, arquivo.string())) {
            std::cerr << "gerar-voos-demo: não foi possível gravar " << arquivo.string() << '\n';
            return 1;
        }
    }
    return 0;
}
