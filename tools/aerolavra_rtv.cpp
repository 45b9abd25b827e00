// aerolavra-rtv: track files and receiver output from the command line, for installers and the
// office. Built on the same libraries as the program, so what it prints is what the panel sees.

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "comandos.h"
#include "gps/sentencas.h"
#include "track/arquivo_trabalho.h"
#include "track/cifra.h"
#include "util/sistema.h"
#include "util/texto.h"

using namespace aerolavra;
using namespace aerolavra::rtv;

namespace {

// Printed unchanged for -h and --help. The raw string keeps the line breaks and the aligned
// columns of the option descriptions.
constexpr std::string_view ajuda = R"(uso: aerolavra-rtv COMANDO [OPÇÕES]

Comandos:
  cifrar                    linhas de texto na entrada padrão; cada uma sai cifrada como
                            linha de registro de arquivo de trabalho (terminada em CR LF);
                            uma linha com caracteres que o registro não carrega (códigos
                            abaixo de 26 ou acima de 225) é recusada, com aviso, e a saída é 1
  decifrar ARQUIVO          o texto de cada registro íntegro do arquivo (.rtv), um por linha;
                            cabeçalho, linhas de fase e linhas danificadas são ignorados;
                            ARQUIVO "-" lê a entrada padrão
  nmea [--declinacao N]     sentenças NMEA na entrada padrão; uma linha de saída por linha
                            de entrada, campos separados por TAB:
                              identificador  testes  valida  [campos do tipo]
                            A linha é filtrada como na recepção (só "$*,-.", dígitos e
                            letras maiúsculas) antes dos testes.
                            testes: "ok" quando há um único "$" e a quantidade de vírgulas
                            é a do tipo; senão "falha".  valida: "sim" ou "nao".
                            $GPGGA: sinal, satélites, x e y em metros (uma casa decimal)
                            $GPVTG: grau verdadeiro, grau magnético, velocidade em km/h
                            $GPZDA: data (dia/mês/ano)
                            Números com vírgula decimal. N: declinação em graus inteiros
                            somada ao rumo verdadeiro quando não vem o magnético (padrão 0).
  gravar ARQUIVO.rtv [--novo|--continuar] [--intervalo N] [--sensor-arquivo F]
         [--simulando] [--porta-gps N] [--declinacao N] [--cliente T] [--area T]
         [--piloto T] [--dac T] [--aviao T] [--prefixo T] [--produto T] [--vasao T]
         [--tipo-vasao T] [--largura T]
                            grava as sentenças NMEA da entrada padrão no arquivo de trabalho
                            pelo mesmo laço de leitura do programa, com o trabalho aberto como
                            a tela de trabalho o abre (--novo: arquivo novo com cabeçalho,
                            padrão; --continuar: acrescenta uma linha de fase). Cada linha é
                            tratada assim que chega. --intervalo: grava uma leitura a cada N
                            (padrão 1); --sensor-arquivo: lê o estado da válvula desse arquivo
                            (valor decimal ou 0x hexadecimal) a cada sentença; sem ele a
                            válvula está fechada; --simulando: linhas no formato de registro,
                            como na reprodução; --porta-gps 6: a bandeira de spray vem da
                            própria linha. O número do trabalho vem do nome do arquivo; as
                            demais opções dão as linhas do cabeçalho de um arquivo novo.
                            No fim mostra as linhas lidas, as leituras aceitas e as gravadas.
  banco [--base PASTA]      abre o banco de dados da pasta base (padrão: $AEROLAVRA_HOME, senão
                            a pasta do programa) como o programa faz ao iniciar: cria-o com os
                            dados iniciais quando falta e o compacta. Mostra uma linha por
                            tabela e visão com a quantidade de linhas, e então
                            "integridade: ok" ou os problemas encontrados (saída 1; uma
                            tabela ou visão que não pode ser lida também dá saída 1).
  mapa ARQUIVO --largura W --saida F.png [--overspray P] [--grade G] [--percurso]
       [--semitransparente]
                            desenha o trabalho inteiro como a visualização do trabalho o
                            mostra (600 x 600, centrado nas faixas pulverizadas) e grava a
                            imagem PNG. W: largura da faixa em metros; P: over spray em %
                            (padrão 0); G: grade em metros (padrão 0, sem grade);
                            --percurso: linha vermelha onde não pulverizou;
                            --semitransparente: faixas 40 % opacas. Escreve os pontos
                            carregados, os metros pulverizados e a área em hectares.
                            Precisa de servidor gráfico (sem tela: xvfb-run -a).
  reproduzir ARQUIVO [--porta 5|6] --saida T.rtv
                            reproduz o voo gravado pela mesma regra da reprodução e pelo laço
                            de leitura do programa num trabalho novo (T.rtv, com o cabeçalho do
                            voo), tão rápido quanto o laço aceita; --porta 6 (padrão): a
                            bandeira de spray vem de cada registro; 5: válvula fechada.
                            Mostra as linhas entregues, as leituras aceitas e as gravadas.
  exportar --base PASTA --destino PASTA [--trabalho N]...
                            copia os arquivos dos trabalhos (todos os ativos, ou os N dados)
                            para a pasta de destino com os nomes da exportação; uma linha
                            por trabalho: "ok" e o arquivo, ou "falha" e o motivo.
  importar --base PASTA ARQUIVO.rtv...
                            cada arquivo vira um trabalho novo com sua fase, por inteiro ou
                            nada; uma linha por arquivo: "ok" e o número, ou "falha" e o motivo.
  limpar --base PASTA --trabalhos|--tudo
                            apaga trabalhos e fases (--tudo: também clientes, áreas, aviões e
                            pilotos) numa só transação e, depois dela, os arquivos .rtv.
                            Saída 1 quando algo falhou.
  pagina --base PASTA --trabalho N --saida F.jpg [--grade G]
                            a página com a figura do trabalho N do banco da PASTA, como o
                            botão Copiar da visualização a faz: legenda, rosa dos ventos,
                            mapa, grid, linhas para anotações e rodapé, 720 x 920, JPEG de
                            qualidade 100. G: grade em metros (padrão: a das configurações).
                            Escreve os pontos carregados, a área aplicada e o nome que a
                            página leva no pen-drive. Precisa de servidor gráfico.

Opções gerais:
  -h, --help                esta ajuda
  --version                 a versão

Saída: 0 em sucesso, 2 em erro de uso, 1 quando um arquivo não pode ser lido ou uma
linha foi recusada.
)";

// Lines of standard input without their line ending (LF or CR LF).
template <typename Funcao> void paraCadaLinha(std::istream& entrada, Funcao&& funcao) {
    // One buffer is reused for every line. getline removes the LF and the CR is removed here, so
    // CR LF input yields the same text as LF input, and a last line without a break is still
    // passed on.
    std::string linha;
    while (std::getline(entrada, linha)) {
        if (!linha.empty() && linha.back() == '\r') {
            linha.pop_back();
        }
        funcao(linha);
    }
}

// A line the record format cannot carry (codes below 26 or above 225) would not read back:
// it is refused with its number rather than written as a record that readers then drop.
int cifrar() {
    // numero counts every input line, refused or not, so the number in a warning is the line's
    // position in the input.
    int numero = 0;
    int recusadas = 0;
    paraCadaLinha(std::cin, [&](const std::string& linha) {
        ++numero;
        // Each line is encrypted and then decrypted again, and only an exact round trip is
        // printed. Reading continues after a refusal, but a single refused line is enough to make
        // the exit status saidaFalha.
        const std::string cifrada = criptografar(linha);
        if (descriptografar(cifrada) != linha) {
            std::cerr << "aerolavra-rtv: linha " << numero << " tem caracteres que o registro não carrega\n";
            ++recusadas;
            return;
        }
        // Always ends with CR LF, whatever the input used, as record lines of a track file are
        // ended.
        std::cout << cifrada << "\r\n";
    });
    return recusadas == 0 ? 0 : saidaFalha;
}

int decifrar(const std::string& arquivo) {
    // "-" is read through /dev/stdin, so lerRegistros opens it by path like any file. Each
    // record's plain text is printed on its own line as it is delivered.
    const bool lido = lerRegistros(arquivo == "-" ? "/dev/stdin" : arquivo,
                                   [](std::string_view plano) { std::cout << plano << '\n'; });
    // Only the read itself failing sets the failure status; damaged lines are skipped without
    // affecting it.
    if (!lido) {
        std::cerr << "aerolavra-rtv: não foi possível ler " << arquivo << "\n";
        return saidaFalha;
    }
    return 0;
}

int nmea(std::int32_t declinacao) {
    paraCadaLinha(std::cin, [declinacao](const std::string& recebida) {
        // Filtering comes first, as in reception, so a trailing CR or inner blanks do not count
        // against the line in the tests.
        const std::string linha = filtrarSentenca(recebida);
        // "ok" needs both checks on the filtered line: a single "$" and the comma count of the
        // sentence's type.
        const bool testes = isApenasUmDollar(linha) && isQuantidadeVirgulaOk(linha, false);
        // The declination goes into the parser here. A null message is allowed: it reads as "nao",
        // and no cast below matches it.
        const auto mensagem = criarMensagem(linha, true, "", declinacao);
        std::string saida = std::string(identificadorSentenca(linha)) + "\t" + (testes ? "ok" : "falha") + "\t" +
                            (mensagem && mensagem->isValida() ? "sim" : "nao");
        // The cast chain picks the extra fields by the message's type. Any other type, or no
        // message at all, prints only the first three columns.
        if (const auto* gga = dynamic_cast<const TGGA*>(mensagem.get())) {
            // formatarReal always writes one decimal, keeping a trailing zero, with the comma as
            // the mark.
            saida += "\t" + std::string(gga->sinal()) + "\t" + std::to_string(gga->numeroSatelites()) + "\t" +
                     formatarReal(gga->x(), 1) + "\t" + formatarReal(gga->y(), 1);
        } else if (const auto* vtg = dynamic_cast<const TVTG*>(mensagem.get())) {
            saida += "\t" + vtg->grauVerdadeiro() + "\t" + vtg->grauMagnetico() + "\t" + vtg->velocidadeKmh();
        } else if (const auto* zda = dynamic_cast<const TZDA*>(mensagem.get())) {
            saida += "\t" + zda->data();
        }
        std::cout << saida << '\n';
    });
    // Always 0: a line that fails the tests or does not parse is reported in its own output row,
    // not in the exit status.
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Stops syncing C++ streams with C stdio, so cin and cout can buffer on their own for commands
    // that stream many lines.
    std::ios::sync_with_stdio(false);
    // argv[0] is left out, so args[0] is the command and the options follow it.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        return erroUso("falta o comando");
    }
    const std::string& comando = args[0];
    if (comando == "-h" || comando == "--help") {
        std::cout << ajuda;
        return 0;
    }
    if (comando == "--version") {
        std::cout << versaoSistema() << '\n';
        return 0;
    }
    if (comando == "cifrar") {
        // These three commands check their own argument count, so an extra argument is a usage
        // error rather than ignored.
        return args.size() == 1 ? cifrar() : erroUso("cifrar não aceita argumentos");
    }
    if (comando == "decifrar") {
        return args.size() == 2 ? decifrar(args[1]) : erroUso("decifrar precisa de um ARQUIVO");
    }
    if (comando == "nmea") {
        std::int32_t declinacao = 0;
        for (std::size_t i = 1; i < args.size(); ++i) {
            // "--declinacao" as the last argument has no value and falls to the unknown-option
            // error. A value textoParaInteiro refuses, such as "1.0" or one past the int32 range,
            // is a usage error as well.
            if (args[i] == "--declinacao" && i + 1 < args.size()) {
                const auto valor = textoParaInteiro(args[++i]);
                if (!valor) {
                    return erroUso("declinação inválida: " + args[i]);
                }
                declinacao = *valor;
            } else {
                return erroUso("opção desconhecida: " + args[i]);
            }
        }
        return nmea(declinacao);
    }
    // The remaining commands get the arguments after the command name and parse them themselves.
    const std::vector<std::string> resto(args.begin() + 1, args.end());
    if (comando == "gravar") {
        return comandoGravar(resto);
    }
    if (comando == "reproduzir") {
        return comandoReproduzir(resto);
    }
#ifdef AEROLAVRA_RTV_BANCO
    if (comando == "banco") {
        return comandoBanco(resto);
    }
    if (comando == "exportar" || comando == "importar" || comando == "limpar") {
        return comandoTransferencia(comando, resto);
    }
#endif
#ifdef AEROLAVRA_RTV_MAPA
    if (comando == "mapa") {
        return comandoMapa(resto);
    }
    if (comando == "pagina") {
        return comandoPagina(resto);
    }
#endif
    // Anything else, including an option put where the command should be, is a usage error.
    return erroUso("comando desconhecido: " + comando);
}
