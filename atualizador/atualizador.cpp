/*
 * Installs an update from a pen-drive, goes back to the previous version, and has the program run
 * the version now current. `procurarPacotes` finds the packages, and `instalar` takes the single
 * one: it copies it into the versions folder, checks its minisign signature on that copy, unpacks
 * it into a hidden work folder, renames that folder into place and repoints "atual" and "anterior"
 * through `TInstalacao`. `reverter` only swaps those two pointers, and `reiniciarPrograma` then
 * restarts the service unit or ends the given process through a pidfd and starts the current
 * program. Both `instalar` and `reverter` hold `TTravaInstalacao` for their whole run and call
 * `limparSobras` before anything else.
 */
#include "atualizador.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "assinatura.h"
#include "desempacotamento.h"
#include "util/sistema.h"

// Passed to `posix_spawnp` so that the command run by `executarEsperandoStatus` inherits the
// updater's environment.
extern char** environ;

namespace aerolavra {

namespace fs = std::filesystem;

namespace {

// Upper bound, in bytes, on the signature text read from the pen-drive (64 KiB).
constexpr std::size_t tamanhoMaximoAssinatura = 64 * 1024;

// Uses `lstat`, so a symbolic link that carries a package's or a signature's name is not taken as
// a file.
bool ehArquivo(const std::string& caminho) {
    struct stat info {};
    return ::lstat(caminho.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Uses `stat`, so a pen-drive or versions path that is a link to a folder still counts as a
// folder.
bool ehPasta(const std::string& caminho) {
    struct stat info {};
    return ::stat(caminho.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// ASCII only. Bytes outside A–Z, including every byte of a multibyte UTF-8 character, are left as
// they are.
std::string minusculas(std::string texto) {
    for (char& c : texto) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return texto;
}

// The signature beside a package. A FAT pen-drive keeps a name's case but may be read back in
// another, so the name is compared without case when the exact one is not there.
std::string assinaturaDe(const std::string& pacote) {
    const std::string exata = pacote + ".minisig";
    if (ehArquivo(exata)) {
        return exata;
    }
    const fs::path caminho(pacote);
    const std::string procurada = minusculas(caminho.filename().string() + ".minisig");
    std::error_code erro;
    // When the folder cannot be listed, the error code ends the loop at once, and "" (no
    // signature) is returned instead of an exception.
    for (const auto& entrada : fs::directory_iterator(caminho.parent_path(), erro)) {
        if (minusculas(entrada.path().filename().string()) == procurada && ehArquivo(entrada.path().string())) {
            return entrada.path().string();
        }
    }
    return {};
}

// Reads at most `limite` bytes, and a longer file is silently cut there; `gcount` trims the buffer
// to what was actually read. Only a file that cannot be opened throws.
std::string lerTextoLimitado(const std::string& caminho, std::size_t limite) {
    std::ifstream entrada(caminho, std::ios::binary);
    if (!entrada) {
        throw ErroAtualizacao("Não foi possível ler " + caminho + ".");
    }
    std::string texto(limite, '\0');
    entrada.read(texto.data(), static_cast<std::streamsize>(texto.size()));
    texto.resize(static_cast<std::size_t>(entrada.gcount()));
    return texto;
}

// The package is read twice (signature, then unpacking): from a pen-drive, which could hand back
// other bytes the second time, that would unpack what was never checked. Both reads are of a
// copy on the panel's own disk.
void copiarArquivo(const std::string& origem, const std::string& destino) {
    const int entrada = ::open(origem.c_str(), O_RDONLY | O_CLOEXEC);
    if (entrada < 0) {
        throw ErroAtualizacao("Não foi possível ler o pacote " + origem + ": " + std::strerror(errno) + ".");
    }
    // Mode 0600, and O_TRUNC empties the file that `nomeTemporario` has just created under this
    // name.
    const int saida = ::open(destino.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (saida < 0) {
        const std::string erro = std::strerror(errno);
        ::close(entrada);
        throw ErroAtualizacao("Não foi possível criar " + destino + ": " + erro + ".");
    }
    std::vector<char> bloco(1 << 16);
    std::string falha;
    // Only the first failure is kept. Both descriptors are always closed before it is thrown, so
    // no path leaks one.
    while (falha.empty()) {
        const ssize_t lido = ::read(entrada, bloco.data(), bloco.size());
        if (lido < 0 && errno == EINTR) {
            continue;
        }
        if (lido < 0) {
            falha = "Não foi possível ler o pacote " + origem + ": " + std::strerror(errno) + ".";
            break;
        }
        if (lido == 0) {
            break;
        }
        // `write` may accept fewer bytes than asked, so it is repeated until the whole block is
        // out. An EINTR retries without advancing.
        for (ssize_t gravado = 0; gravado < lido && falha.empty();) {
            const ssize_t n = ::write(saida, bloco.data() + gravado, static_cast<std::size_t>(lido - gravado));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                falha = "Não foi possível copiar o pacote para o disco: " + std::string(std::strerror(errno)) + ".";
            } else {
                gravado += n;
            }
        }
    }
    ::close(entrada);
    // The output's `close` is checked too, because a write error can first show up there.
    if (::close(saida) != 0 && falha.empty()) {
        falha = "Não foi possível copiar o pacote para o disco: " + std::string(std::strerror(errno)) + ".";
    }
    if (!falha.empty()) {
        throw ErroAtualizacao(falha);
    }
}

// A free name under `pasta` beginning with `prefixo`; the work folders' names begin with ".".
std::string nomeTemporario(const std::string& pasta, const std::string& prefixo, bool criarArquivo) {
    // mkstemp and mkdtemp replace the six X's with a name that does not exist yet, for example
    // ".pacote-a1B2c3".
    std::string modelo = pasta + "/" + prefixo + "XXXXXX";
    if (criarArquivo) {
        const int descritor = ::mkstemp(modelo.data());
        if (descritor < 0) {
            throw ErroAtualizacao("Não foi possível criar um arquivo em " + pasta + ": " + std::strerror(errno) + ".");
        }
        ::close(descritor);
    } else {
        if (::mkdtemp(modelo.data()) == nullptr) {
            throw ErroAtualizacao("Não foi possível criar uma pasta em " + pasta + ": " + std::strerror(errno) + ".");
        }
        ::rmdir(modelo.c_str()); // the unpacking makes it; the lock keeps the name ours
    }
    return modelo;
}

std::string versaoDoPacote(const std::string& pasta) {
    const std::string caminho = pasta + "/VERSAO";
    if (!ehArquivo(caminho)) {
        throw ErroAtualizacao("O pacote não informa a sua versão (falta o arquivo VERSAO).");
    }
    std::string texto = lerTextoLimitado(caminho, 256);
    // Only the first line counts, with trailing spaces and tabs removed: "2.4.1 \r\n" gives
    // "2.4.1", which must then pass `versaoValida`. At most 256 bytes are read.
    texto = texto.substr(0, texto.find_first_of("\r\n"));
    while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\t')) {
        texto.pop_back();
    }
    if (!versaoValida(texto)) {
        throw ErroAtualizacao("A versão informada pelo pacote não é válida: \"" + texto + "\".");
    }
    return texto;
}

std::string textoTamanho(std::uint64_t bytes) {
    char texto[32];
    // Shown with one decimal in mebibytes, and a decimal comma replaces the point: 1572864 bytes
    // gives "1,5 MB".
    std::snprintf(texto, sizeof texto, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    std::string resultado = texto;
    if (const auto ponto = resultado.find('.'); ponto != std::string::npos) {
        resultado[ponto] = ',';
    }
    return resultado;
}

bool nomeUnidadeValido(std::string_view nome) {
    // A leading '-' is refused so that `systemctl` cannot read the name as an option. Only
    // letters, digits and `._-@:\` are allowed, up to 256 characters.
    if (nome.empty() || nome.size() > 256 || nome.front() == '-') {
        return false;
    }
    for (const char c : nome) {
        const bool permitido = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                               c == '_' || c == '-' || c == '@' || c == ':' || c == '\\';
        if (!permitido) {
            return false;
        }
    }
    return true;
}

std::optional<pid_t> lerProcesso(const std::string& texto) {
    // At most nine digits, so the value always fits in `long` and in `pid_t`. Signs, spaces and
    // the empty text are refused before `strtol` is reached.
    if (texto.empty() || texto.size() > 9 || texto.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const long numero = std::strtol(texto.c_str(), nullptr, 10);
    if (numero <= 1) {
        return std::nullopt; // never init, never "every process"
    }
    return static_cast<pid_t>(numero);
}

} // namespace

std::vector<TPacoteEncontrado> procurarPacotes(const std::string& penDrive) {
    std::vector<std::string> lista;
    listarArquivos("*.ALV", penDrive, true, lista);
    std::vector<TPacoteEncontrado> pacotes;
    for (const std::string& caminho : lista) {
        // Drops folders and links that `listarArquivos` matched by name. Only regular files count
        // as packages.
        if (ehArquivo(caminho)) {
            pacotes.push_back({caminho, assinaturaDe(caminho)});
        }
    }
    return pacotes;
}

std::optional<TOpcoesAtualizador> lerOpcoes(const std::vector<std::string>& argumentos, std::string& erro) {
    TOpcoesAtualizador opcoes;
    std::vector<std::string> posicionais;
    bool unidadeDada = false;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::string& argumento = argumentos[i];
        // Consumes the next argument as this option's value by advancing `i`. At the end of the
        // list it fills `erro` and returns nothing.
        const auto valor = [&]() -> std::optional<std::string> {
            if (i + 1 >= argumentos.size()) {
                erro = argumento + " precisa de um valor";
                return std::nullopt;
            }
            // Options may come before, between or after the positional arguments. When an option
            // is repeated, its last value wins.
            return argumentos[++i];
        };
        if (argumento == "--reverter") {
            opcoes.reverter = true;
        } else if (argumento == "--sem-tela") {
            opcoes.semTela = true;
        } else if (argumento == "--processo") {
            const auto texto = valor();
            if (!texto) {
                return std::nullopt;
            }
            opcoes.processo = lerProcesso(*texto);
            if (!opcoes.processo) {
                erro = "processo inválido: " + *texto;
                return std::nullopt;
            }
        } else if (argumento == "--unidade") {
            const auto texto = valor();
            if (!texto) {
                return std::nullopt;
            }
            opcoes.unidade = *texto;
            unidadeDada = true;
        } else if (argumento == "--raiz") {
            const auto texto = valor();
            if (!texto) {
                return std::nullopt;
            }
            opcoes.raiz = *texto;
        } else if (argumento.starts_with("--")) {
            erro = "opção desconhecida: " + argumento;
            return std::nullopt;
        } else {
            posicionais.push_back(argumento);
        }
    }
    // The environment is read only when `--unidade` was not given, so an explicit `--unidade ""`
    // still means "no service unit".
    if (!unidadeDada) {
        if (const char* unidade = std::getenv("AEROLAVRA_UNIDADE"); unidade != nullptr) {
            opcoes.unidade = unidade;
        }
    }
    // An empty name is never checked; it means the program is not run by the service manager.
    if (!opcoes.unidade.empty() && !nomeUnidadeValido(opcoes.unidade)) {
        erro = "nome de unidade inválido: " + opcoes.unidade;
        return std::nullopt;
    }
    // With `--reverter` no positional argument is allowed. Otherwise exactly two are needed: the
    // installed version, then the pen-drive.
    if (opcoes.reverter ? !posicionais.empty() : posicionais.size() != 2) {
        erro = opcoes.reverter ? "--reverter não leva versão nem pen-drive" : "são precisos a versão e o pen-drive";
        return std::nullopt;
    }
    if (!opcoes.reverter) {
        opcoes.versaoInstalada = posicionais[0];
        opcoes.penDrive = posicionais[1];
    }
    return opcoes;
}

// `iniciarPrograma` and `executar` start as the real process functions, and a test may replace
// either before calling `reiniciarPrograma`.
TAtualizador::TAtualizador(TInstalacao instalacao, std::string chavePublica)
    : iniciarPrograma(iniciarProgramaDestacado), executar(executarEsperandoStatus), instalacao_(std::move(instalacao)),
      chavePublica_(std::move(chavePublica)) {}

void TAtualizador::passo(const std::string& texto) {
    if (relatar) {
        relatar(texto);
    }
}

void TAtualizador::ponto(std::string_view nome) {
    if (pontoDeTeste) {
        pontoDeTeste(nome);
    }
}

std::string TAtualizador::instalar(const std::string& penDrive, const std::string& versaoInstalada) {
    passo("Atualização do Aerolavra; versão instalada: " + versaoInstalada);
    // Checked before the lock is taken, presumably because `TTravaInstalacao` keeps its lock
    // inside the installation tree.
    if (!ehPasta(instalacao_.pastaVersoes())) {
        throw ErroAtualizacao("A pasta de versões não existe: " + instalacao_.pastaVersoes() + ".");
    }
    // Held until `instalar` returns or throws. `limparSobras` runs under it before this run makes
    // any work folder, so it cannot remove one of this run's folders.
    const TTravaInstalacao trava(instalacao_.raiz());
    // Gives the installation the same test hook, so a test can also stop the process inside its
    // own steps.
    instalacao_.pontoDeTeste = pontoDeTeste;
    instalacao_.limparSobras();
    ponto("inicio");

    if (penDrive.empty() || !ehPasta(penDrive)) {
        throw ErroAtualizacao("O pen-drive não foi encontrado (" + penDrive + ").");
    }
    passo("Procurando o pacote de atualização no pen-drive " + penDrive);
    const auto pacotes = procurarPacotes(penDrive);
    if (pacotes.empty()) {
        throw ErroAtualizacao("Não há pacote de atualização (arquivo com extensão \"ALV\") no pen-drive.");
    }
    // Several packages are refused outright and all of them are listed, rather than one being
    // chosen.
    if (pacotes.size() > 1) {
        std::string lista;
        for (const auto& encontrado : pacotes) {
            lista += "\n" + encontrado.pacote;
        }
        throw ErroAtualizacao("Há mais de um pacote de atualização no pen-drive. Deixe somente o que deve ser "
                              "instalado:" +
                              lista);
    }
    const TPacoteEncontrado& pacote = pacotes.front();
    passo("Pacote: " + pacote.pacote);
    if (pacote.assinatura.empty()) {
        throw ErroAtualizacao("O pacote não tem assinatura: falta o arquivo " +
                              fs::path(pacote.pacote).filename().string() + ".minisig ao lado dele.");
    }
    // The key and the signature are read before the first file is created in the versions folder,
    // so a failure here has nothing to clean up.
    const TChavePublica chave = carregarChavePublica(chavePublica_);
    // One byte more than the maximum is read, so an oversized file reaches `verificarAssinatura`
    // longer than `tamanhoMaximoAssinatura` instead of being cut to exactly that size.
    const std::string assinatura = lerTextoLimitado(pacote.assinatura, tamanhoMaximoAssinatura + 1);

    const std::string versoes = instalacao_.pastaVersoes();
    // From here on, every file or folder made is recorded in `copia`, `temporaria` or `afastada`,
    // so the catch below can remove it.
    const std::string copia = nomeTemporario(versoes, ".pacote-", true);
    std::string temporaria;
    std::string afastada;
    try {
        passo("Copiando o pacote para o disco");
        copiarArquivo(pacote.pacote, copia);
        ponto("copiado");

        passo("Conferindo a assinatura do pacote com a chave " + textoIdChave(chave.id));
        const std::string comentario = verificarAssinatura(copia, assinatura, chave);
        passo("Assinatura conferida: " + comentario);
        ponto("verificado");

        // The work folder sits in the versions folder itself, so the later `rename` into place
        // never crosses filesystems.
        temporaria = nomeTemporario(versoes, ".novo-", false);
        passo("Desempacotando");
        // The copy is no longer needed once its contents are unpacked. The catch unlinks it again,
        // which does no harm if it is already gone.
        const auto resumo = desempacotar(copia, temporaria, [this](const std::string&) { ponto("item"); });
        ::unlink(copia.c_str());
        passo(std::to_string(resumo.arquivos) + " arquivos, " + std::to_string(resumo.pastas) + " pastas, " +
              std::to_string(resumo.links) + " links, " + textoTamanho(resumo.bytes));
        ponto("desempacotado");

        // The version comes from the unpacked VERSAO file, never from the package's file name.
        const std::string versao = versaoDoPacote(temporaria);
        if (!ehArquivo(temporaria + "/bin/aerolavra")) {
            throw ErroAtualizacao("O pacote não contém o programa (bin/aerolavra).");
        }
        const auto atual = instalacao_.versaoAtual();
        if (atual && *atual == versao) {
            throw ErroAtualizacao("A versão " + versao + " já está instalada.");
        }
        passo("Versão do pacote: " + versao);

        // A folder of the same name that is not the current version is an older copy: the
        // package's own contents replace it.
        const std::string final = instalacao_.pastaVersao(versao);
        // `symlink_status` does not follow links, so a link or a file with the version's name is
        // also moved aside instead of being followed.
        if (fs::exists(fs::symlink_status(final))) {
            afastada = nomeTemporario(versoes, ".velha-", false);
            if (std::rename(final.c_str(), afastada.c_str()) != 0) {
                throw ErroAtualizacao("Não foi possível substituir a pasta " + final + ": " + std::strerror(errno) +
                                      ".");
            }
            ponto("afastado");
        }
        ponto("antes-de-renomear");
        if (std::rename(temporaria.c_str(), final.c_str()) != 0) {
            const std::string erro = std::strerror(errno);
            // When the rename fails, the old folder is put back under its name, and `afastada` is
            // cleared so the catch does not delete it.
            if (!afastada.empty() && std::rename(afastada.c_str(), final.c_str()) == 0) {
                afastada.clear();
            }
            throw ErroAtualizacao("Não foi possível criar a pasta " + final + ": " + erro + ".");
        }
        // Cleared so that a later failure leaves the installed version folder alone: from this
        // point the catch no longer removes it.
        temporaria.clear();
        sincronizarPasta(versoes);
        ponto("renomeado");

        passo("Trocando para a versão " + versao);
        // "anterior" is written before "atual". A stop between the two leaves both naming the old
        // version, which `reverter` treats as having nothing to go back to.
        if (atual) {
            instalacao_.apontar("anterior", *atual);
            ponto("anterior");
        }
        instalacao_.apontar("atual", versao);
        ponto("trocado");

        // Pruning runs only after the switch, so the current and the previous version are already
        // named by the pointers it reads.
        instalacao_.podar();
        ponto("podado");
        passo(atual ? "Versão " + versao + " instalada; a versão " + *atual + " fica guardada como anterior."
                    : "Versão " + versao + " instalada.");
        return versao;
    } catch (...) {
        ::unlink(copia.c_str());
        if (!temporaria.empty()) {
            removerArvore(temporaria);
        }
        if (!afastada.empty()) {
            removerArvore(afastada);
        }
        throw;
    }
}

std::string TAtualizador::reverter() {
    const TTravaInstalacao trava(instalacao_.raiz());
    instalacao_.pontoDeTeste = pontoDeTeste;
    instalacao_.limparSobras();
    const auto atual = instalacao_.versaoAtual();
    const auto anterior = instalacao_.versaoAnterior();
    // When both pointers name the same version, or there is no previous one, nothing is changed.
    if (!anterior || anterior == atual) {
        throw ErroAtualizacao("Não há versão anterior para onde voltar.");
    }
    passo("Voltando para a versão " + *anterior);
    // "atual" is switched first. When there was no current version, "anterior" is left as it is.
    instalacao_.apontar("atual", *anterior);
    ponto("trocado");
    if (atual) {
        instalacao_.apontar("anterior", *atual);
        passo("Versão " + *anterior + " em uso; a versão " + *atual + " fica guardada como anterior.");
    }
    return *anterior;
}

std::string TAtualizador::executavelDoProcesso(pid_t processo) {
    std::error_code erro;
    // On Linux, `/proc/PID/exe` is a link to the running executable. Reading it fails once the
    // process is gone, and then "" is returned.
    std::string caminho = fs::read_symlink("/proc/" + std::to_string(processo) + "/exe", erro).string();
    if (erro) {
        return {};
    }
    // The kernel appends this suffix when the executable has since been removed, for example a
    // version folder that was pruned, so the path as it was is restored.
    constexpr std::string_view apagado = " (deleted)";
    if (caminho.ends_with(apagado)) {
        caminho.resize(caminho.size() - apagado.size());
    }
    return caminho;
}

void TAtualizador::encerrar(pid_t processo) {
    const std::string numero = std::to_string(processo);
    // A descriptor of the process itself: a signal through it can never reach another process
    // that took the same number after this one ended.
    const int descritor = static_cast<int>(::syscall(SYS_pidfd_open, processo, 0));
    // `pidfd_open` fails when no process has this number, which is taken as "already ended".
    if (descritor < 0) {
        passo("O Aerolavra (processo " + numero + ") já terminou");
        return;
    }
    // Closes the pidfd on every way out, including the throws below.
    struct Fechar {
        int descritor;
        ~Fechar() { ::close(descritor); }
    } fechar{descritor};
    // A pidfd becomes readable when its process exits. With a timeout of 0 this only checks,
    // without waiting.
    const auto terminou = [&](int esperaMs) {
        pollfd espera{descritor, POLLIN, 0};
        return ::poll(&espera, 1, esperaMs) > 0;
    };

    const std::string executavel = executavelDoProcesso(processo);
    if (terminou(0) || executavel.empty()) {
        passo("O Aerolavra (processo " + numero + ") já terminou");
        return;
    }
    // Only the program of this installation is ever ended.
    std::error_code erro;
    bool doPrograma;
    if (programaForaDeVersoes.empty()) {
        // For example, with versions at /opt/x/versoes, the path
        // /opt/x/versoes/2.4.1/bin/aerolavra leaves "2.4.1/bin/aerolavra": exactly three parts
        // ending in bin and aerolavra, so the process is accepted.
        const std::string versoes = fs::weakly_canonical(instalacao_.pastaVersoes(), erro).string() + "/";
        const fs::path relativo =
            executavel.starts_with(versoes) ? fs::path(executavel.substr(versoes.size())) : fs::path();
        const auto partes = std::vector<fs::path>(relativo.begin(), relativo.end());
        doPrograma = partes.size() == 3 && partes[1] == "bin" && partes[2] == "aerolavra";
    } else {
        doPrograma = executavel == fs::weakly_canonical(programaForaDeVersoes, erro).string();
    }
    if (!doPrograma) {
        throw ErroAtualizacao("O processo " + numero + " (" + executavel +
                              ") não é o Aerolavra desta instalação e não foi encerrado.");
    }

    passo("Encerrando o Aerolavra (processo " + numero + ")");
    ::syscall(SYS_pidfd_send_signal, descritor, SIGTERM, nullptr, 0);
    if (!terminou(esperaEncerramentoMs)) {
        passo("O Aerolavra não terminou a tempo; forçando o encerramento");
        ::syscall(SYS_pidfd_send_signal, descritor, SIGKILL, nullptr, 0);
        if (!terminou(5000)) {
            throw ErroAtualizacao("O Aerolavra (processo " + numero + ") não terminou.");
        }
    }
}

void TAtualizador::reiniciarPrograma(const std::optional<pid_t>& processo, const std::string& unidade) {
    if (!unidade.empty()) {
        // The service manager ends the program (and this updater with it) and starts the
        // current version again: no second copy is started here.
        passo("Reiniciando o Aerolavra pelo gerenciador de serviços (" + unidade + ")");
        // `--no-block` makes `systemctl` return without waiting for the restart, which ends this
        // updater along with the program.
        const int status = executar({"systemctl", "--user", "--no-block", "restart", unidade});
        if (status == 0) {
            return;
        }
        // A failed restart falls through to ending and starting the process directly, when one was
        // given.
        passo("O gerenciador de serviços não reiniciou o Aerolavra (status " + std::to_string(status) + ")");
    }
    if (!processo) {
        passo("Reinicie o Aerolavra para usar a versão atual.");
        return;
    }
    encerrar(*processo);
    // Started through the "atual" link, so the program runs whatever version that link now names.
    const std::string programa =
        programaForaDeVersoes.empty() ? instalacao_.raiz() + "/atual/bin/aerolavra" : programaForaDeVersoes;
    passo("Iniciando o Aerolavra: " + programa);
    if (!iniciarPrograma(programa, {})) {
        throw ErroAtualizacao("Não foi possível iniciar o Aerolavra (" + programa + ").");
    }
}

bool iniciarProgramaDestacado(const std::string& programa, const std::vector<std::string>& argumentos) {
    return executarPrograma(programa, argumentos);
}

int executarEsperandoStatus(const std::vector<std::string>& comando) {
    std::vector<char*> argv;
    // `posix_spawnp` needs mutable `char*` pointers, so the strings are copied before their
    // addresses are taken.
    std::vector<std::string> copia = comando;
    for (auto& parte : copia) {
        argv.push_back(parte.data());
    }
    argv.push_back(nullptr);
    pid_t processo = 0;
    // An empty command gives -1 without spawning anything. `posix_spawnp` looks the program up in
    // PATH.
    if (argv.size() < 2 || ::posix_spawnp(&processo, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int estado = 0;
    while (::waitpid(processo, &estado, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // A child ended by a signal also gives -1, the same as a failure to start.
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

} // namespace aerolavra
