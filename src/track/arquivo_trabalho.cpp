#include "track/arquivo_trabalho.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "track/cifra.h"
#include "util/linhas.h"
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

// What a text that stops right after `ultimo` needs to end its line.
std::string_view quebraQueFalta(char ultimo) {
    if (ultimo == '\n') {
        return {};
    }
    return ultimo == '\r' ? fimDeLinha.substr(1) : fimDeLinha;
}

// An empty file needs nothing. When the last byte cannot be read, a whole break is the safe side:
// at worst a blank line, which readers skip, where a record glued onto a cut line would be lost.
std::string_view quebraAoFimDe(int descritor) {
    struct stat estado {};
    if (::fstat(descritor, &estado) != 0) {
        return fimDeLinha;
    }
    if (estado.st_size == 0) {
        return {};
    }
    char ultimo = 0;
    if (::pread(descritor, &ultimo, 1, estado.st_size - 1) != 1) {
        return fimDeLinha;
    }
    return quebraQueFalta(ultimo);
}

bool lerRegistrosDe(TLeitorLinhas& leitor, const std::function<void(std::string_view)>& registro, int* erro) {
    std::string linha;
    while (leitor.proxima(linha)) {
        if (const std::string plano = descriptografar(linha); !plano.empty()) {
            registro(plano);
        }
    }
    if (erro != nullptr) {
        *erro = leitor.erro();
    }
    return !leitor.falhou();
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
    if (novo) {
        descritor_ = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } else {
        // Read access too: the last byte says whether the file ends inside a line. A file that
        // may only be written is still appended to.
        descritor_ = ::open(caminho.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (descritor_ < 0 && errno == EACCES) {
            descritor_ = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        }
    }
    if (descritor_ < 0) {
        return false;
    }
    caminho_ = caminho;
    // A continued file may end in a line cut by a power loss: the next line starts on its own.
    quebraPendente_ = novo ? std::string_view() : quebraAoFimDe(descritor_);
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
    texto.insert(0, quebraPendente_);
    std::size_t gravados = 0;
    if (!gravarTudo(descritor_, texto, gravados)) {
        // Whatever part reached the file: the next line must not run on from it. With nothing
        // written, the break still owed stays owed.
        if (gravados > 0) {
            quebraPendente_ = quebraQueFalta(texto[gravados - 1]);
            sincronizacaoPendente_ = true;
        }
        return false;
    }
    quebraPendente_ = {};
    sincronizacaoPendente_ = true;
    return adiarSincronizacao || sincronizar();
}

bool TArquivoTrabalho::sincronizar() {
    if (!aberto() || !sincronizacaoPendente_) {
        return true;
    }
    sincronizacaoPendente_ = false;
    return (sincronizacao_ ? sincronizacao_(descritor_) : ::fdatasync(descritor_)) == 0;
}

bool TArquivoTrabalho::fechar() {
    bool ok = true;
    if (descritor_ >= 0) {
        ok = sincronizar();
        ok = ::close(descritor_) == 0 && ok;
        descritor_ = -1;
    }
    quebraPendente_ = {};
    sincronizacaoPendente_ = false;
    return ok;
}

bool lerRegistros(const std::string& caminho, const std::function<void(std::string_view)>& registro, int* erro) {
    TLeitorLinhas leitor(caminho);
    if (!leitor.aberto()) {
        if (erro != nullptr) {
            *erro = leitor.erro();
        }
        return false;
    }
    return lerRegistrosDe(leitor, registro, erro);
}

bool lerRegistros(int descritor, const std::function<void(std::string_view)>& registro, int* erro) {
    TLeitorLinhas leitor(descritor);
    return lerRegistrosDe(leitor, registro, erro);
}

} // namespace aerolavra
