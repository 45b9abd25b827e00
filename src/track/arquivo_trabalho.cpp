#include "track/arquivo_trabalho.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "track/cifra.h"
#include "util/pastas.h"

namespace aerolavra {

namespace {

constexpr std::string_view fimDeLinha = "\r\n";

// A line break inside a header value would shift every line after it.
std::string umaLinha(std::string_view texto) {
    std::string linha(texto);
    for (char& c : linha) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return linha;
}

bool gravarTudo(int descritor, std::string_view dados, std::size_t& gravados) {
    gravados = 0;
    while (gravados < dados.size()) {
        const ssize_t n = ::write(descritor, dados.data() + gravados, dados.size() - gravados);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        gravados += static_cast<std::size_t>(n);
    }
    return true;
}

bool terminaNoMeioDeLinha(int descritor) {
    struct stat estado {};
    if (::fstat(descritor, &estado) != 0 || estado.st_size == 0) {
        return false;
    }
    char ultimo = '\n';
    return ::pread(descritor, &ultimo, 1, estado.st_size - 1) == 1 && ultimo != '\n';
}

} // namespace

std::string pastaTrabalhos() {
    return (std::filesystem::path(pastaBase()) / "trabalhos").string();
}

std::string caminhoArquivoTrabalho(std::int64_t idTrabalho) {
    return pastaTrabalhos() + "/trabalho" + std::to_string(idTrabalho) + ".rtv";
}

std::string textoLinhaFase(const DadosFase& fase) {
    return "$GDGPS," + umaLinha(fase.data) + "," + std::to_string(fase.atraso) + "," + umaLinha(fase.computador) + "," +
           umaLinha(fase.versao) + "," + umaLinha(fase.versao) + "," + std::to_string(fase.idFaseTrabalho) + "," +
           umaLinha(fase.larguraFaixa);
}

std::string textoRegistro(const TGGA& fixo, bool sprayFechado) {
    std::string texto = "$GPGGA,,";
    texto.append(fixo.latitude()).append(",");
    texto.append(fixo.hemisferioNS()).append(",");
    texto.append(fixo.longitude()).append(",");
    texto.append(fixo.hemisferioEW()).append(",");
    texto.append(fixo.qualidade());
    texto.append(",,,,,,,,,,,,,");
    texto.push_back(sprayFechado ? '0' : '1');
    return texto;
}

TArquivoTrabalho::~TArquivoTrabalho() {
    fechar();
}

bool TArquivoTrabalho::abrir(const std::string& caminho, bool novo) {
    fechar();
    std::error_code erro;
    const auto pasta = std::filesystem::path(caminho).parent_path();
    if (!pasta.empty()) {
        std::filesystem::create_directories(pasta, erro);
    }
    const int modo = O_WRONLY | O_CREAT | O_CLOEXEC | (novo ? O_TRUNC : O_APPEND);
    descritor_ = ::open(caminho.c_str(), modo, 0644);
    if (descritor_ < 0) {
        return false;
    }
    caminho_ = caminho;
    // A continued file may end in a line cut by a power loss: start on a line of our own.
    linhaInterrompida_ = !novo && terminaNoMeioDeLinha(descritor_);
    if (novo) {
        sincronizarPastaDe(caminho);
    }
    return true;
}

bool TArquivoTrabalho::criar(const std::string& caminho, const CabecalhoTrabalho& cabecalho, const DadosFase& fase) {
    if (!abrir(caminho, true)) {
        return false;
    }
    std::string texto;
    for (const std::string* linha :
         {&cabecalho.cliente, &cabecalho.area, &cabecalho.piloto, &cabecalho.dac, &cabecalho.aviao, &cabecalho.prefixo,
          &cabecalho.produto, &cabecalho.vasao, &cabecalho.tipoVasao, &cabecalho.larguraFaixa}) {
        texto.append(umaLinha(*linha)).append(fimDeLinha);
    }
    texto.append(textoLinhaFase(fase)).append(fimDeLinha);
    return gravarLinhas(std::move(texto));
}

bool TArquivoTrabalho::continuar(const std::string& caminho, const DadosFase& fase) {
    if (!abrir(caminho, false)) {
        return false;
    }
    return gravarLinhas(textoLinhaFase(fase) + std::string(fimDeLinha));
}

bool TArquivoTrabalho::gravarRegistro(std::string_view textoPlano, bool adiarSincronizacao) {
    if (!aberto()) {
        return false;
    }
    std::string linha = criptografar(textoPlano);
    if (linha.empty()) {
        return false;
    }
    return gravarLinhas(linha.append(fimDeLinha), adiarSincronizacao);
}

bool TArquivoTrabalho::gravarLinhas(std::string texto, bool adiarSincronizacao) {
    if (linhaInterrompida_) {
        texto.insert(0, fimDeLinha);
    }
    std::size_t gravados = 0;
    if (!gravarTudo(descritor_, texto, gravados)) {
        if (gravados > 0) {
            linhaInterrompida_ = texto[gravados - 1] != '\n';
            sincronizacaoPendente_ = true;
        }
        return false;
    }
    linhaInterrompida_ = false;
    sincronizacaoPendente_ = true;
    return adiarSincronizacao || sincronizar();
}

bool TArquivoTrabalho::sincronizar() {
    if (!aberto() || !sincronizacaoPendente_) {
        return true;
    }
    sincronizacaoPendente_ = false;
    return ::fdatasync(descritor_) == 0;
}

void TArquivoTrabalho::fechar() {
    if (descritor_ >= 0) {
        sincronizar();
        ::close(descritor_);
        descritor_ = -1;
    }
    linhaInterrompida_ = false;
    sincronizacaoPendente_ = false;
}

bool lerRegistros(const std::string& caminho, const std::function<void(std::string_view)>& registro) {
    std::ifstream entrada(caminho, std::ios::binary);
    if (!entrada) {
        return false;
    }
    std::string linha;
    while (std::getline(entrada, linha)) {
        if (!linha.empty() && linha.back() == '\r') {
            linha.pop_back();
        }
        if (const std::string plano = descriptografar(linha); !plano.empty()) {
            registro(plano);
        }
    }
    return true;
}

} // namespace aerolavra
