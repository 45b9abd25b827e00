// aerolavra-rtv: track files and receiver output from the command line, for installers and the
// office. Built on the same libraries as the program, so what it prints is what the panel sees.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "comandos.h"
#include "gps/sentencas.h"
#include "track/arquivo_trabalho.h"
#include "track/cifra.h"
#include "util/linhas.h"
#include "util/sistema.h"
#include "util/texto.h"

using namespace aerolavra;
using namespace aerolavra::rtv;

namespace {

constexpr std::string_view ajuda = R"(uso: aerolavra-rtv COMANDO [OPÇÕES]

Comandos:
  cifrar                    linhas de texto na entrada padrão; cada uma sai cifrada como
                            linha de registro de arquivo de trabalho (terminada em CR LF);
                            uma linha com caracteres que o registro não carrega (códigos
                            abaixo de 26 ou acima de 225) ou longa demais (mais de 64 KiB)
                            é recusada, com aviso, e a saída é 1
  decifrar ARQUIVO          o texto de cada registro íntegro do arquivo (.rtv), um por linha;
                            cabeçalho, linhas de fase, linhas danificadas e linhas longas
                            demais (um trecho zerado) são ignorados; ARQUIVO "-" lê a
                            entrada padrão
  nmea [--declinacao N]     sentenças NMEA na entrada padrão; uma linha de saída por linha
                            de entrada, campos separados por TAB:
                              identificador  testes  valida  [campos do tipo]
                            A linha é filtrada como na recepção (só "$*,-.", dígitos e
                            letras maiúsculas) antes dos testes; uma linha de mais de
                            64 KiB não é sentença e dá só "<TAB>falha<TAB>nao".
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
                            No fim mostra as linhas lidas, as leituras aceitas, as gravadas
                            e as perdidas (que não puderam ser gravadas: disco cheio, limite
                            de tamanho de arquivo); com alguma perdida a saída é 1.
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
  area ARQUIVO.rtv --largura W [--overspray P]
                            a área pulverizada real: a união das faixas (largura com over
                            spray) medida no elipsoide WGS 84, a sobreposição (as faixas
                            somadas menos a união, em ha e em % das faixas) e a área como o
                            painel a mostra (distância pulverizada x largura).
  exportar-gis ARQUIVO.rtv --largura W [--overspray P] --formato kml|geojson|shp
       --saida CAMINHO [--base PASTA --trabalho N]
                            o trabalho aplicado para SIG, em WGS 84 (longitude, latitude):
                            o percurso como linha, as faixas pulverizadas como um
                            multipolígono (a união das faixas, com a área real, a
                            sobreposição e a área do painel) e cada ponto gravado com a
                            bandeira de spray. kml e geojson: um arquivo (numa pasta, com o
                            nome do trabalho); shp: uma pasta com três shapefiles. Com
                            --base e --trabalho, os dados do trabalho vão como atributos e
                            largura e over spray vêm do trabalho quando não são dados.
  relatorio --base PASTA --trabalho N --saida F.pdf
                            o relatório operacional do trabalho em PDF (A4): contratante,
                            propriedade, aeronave, piloto, produto, vazão, faixa, fases com
                            data e horários, área real, sobreposição e área do painel, e o
                            mapa com norte magnético, escala e coordenadas. Numa pasta, o
                            arquivo leva o nome da cópia do trabalho no pen-drive.

Opções gerais:
  -h, --help                esta ajuda
  --version                 a versão

Saída: 0 em sucesso, 2 em erro de uso, 1 quando um arquivo ou a entrada não pode ser lido
(também quando a leitura falha no meio), uma linha foi recusada, ou a saída ou um registro
não pôde ser gravado.
)";

// Lines of standard input without their line ending (LF or CR LF), in constant memory, with
// their numbers. A line longer than any record or sentence (a zero-filled file, a device that
// never ends a line) goes to `longa` instead, and reading goes on with the next. Stops when the
// output can no longer be written. False, after telling why, when reading failed partway.
template <typename Linha, typename Longa> bool paraCadaLinha(Linha&& linha, Longa&& longa) {
    TLeitorLinhas entrada(STDIN_FILENO);
    std::uint64_t numero = 0;
    std::uint64_t longas = 0;
    const auto avisarLongas = [&] {
        for (; longas < entrada.longasDescartadas(); ++longas) {
            longa(++numero);
        }
    };
    std::string texto;
    while (std::cout && entrada.proxima(texto)) {
        avisarLongas(); // skipped on the way to this line
        linha(texto, ++numero);
    }
    avisarLongas();
    if (entrada.falhou()) {
        std::cerr << "aerolavra-rtv: erro ao ler a entrada padrão: " << std::strerror(entrada.erro()) << "\n";
        return false;
    }
    return true;
}

// What every command does last: the output reaches its file, or the command fails saying so (a
// full disk, a file-size limit).
int concluir(int status) {
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "aerolavra-rtv: não foi possível escrever a saída\n";
        return saidaFalha;
    }
    return status;
}

// A line the record format cannot carry (codes below 26 or above 225) would not read back:
// it is refused with its number rather than written as a record that readers then drop.
int cifrar() {
    int recusadas = 0;
    const bool lido = paraCadaLinha(
        [&](const std::string& linha, std::uint64_t numero) {
            const std::string cifrada = criptografar(linha);
            if (descriptografar(cifrada) != linha) {
                std::cerr << "aerolavra-rtv: linha " << numero << " tem caracteres que o registro não carrega\n";
                ++recusadas;
                return;
            }
            std::cout << cifrada << "\r\n";
        },
        [&](std::uint64_t numero) {
            std::cerr << "aerolavra-rtv: linha " << numero << " é longa demais para um registro\n";
            ++recusadas;
        });
    return concluir(lido && recusadas == 0 ? 0 : saidaFalha);
}

int decifrar(const std::string& arquivo) {
    const auto escrever = [](std::string_view plano) { std::cout << plano << '\n'; };
    int erro = 0;
    const bool lido =
        arquivo == "-" ? lerRegistros(STDIN_FILENO, escrever, &erro) : lerRegistros(arquivo, escrever, &erro);
    if (!lido) {
        std::cout.flush();
        std::cerr << "aerolavra-rtv: não foi possível ler " << arquivo << ": " << std::strerror(erro) << "\n";
        return saidaFalha;
    }
    return concluir(0);
}

int nmea(std::int32_t declinacao) {
    const bool lido = paraCadaLinha(
        [declinacao](const std::string& recebida, std::uint64_t) {
            const std::string linha = filtrarSentenca(recebida);
            const bool testes = isApenasUmDollar(linha) && isQuantidadeVirgulaOk(linha, false);
            const auto mensagem = criarMensagem(linha, true, "", declinacao);
            std::string saida = std::string(identificadorSentenca(linha)) + "\t" + (testes ? "ok" : "falha") + "\t" +
                                (mensagem && mensagem->isValida() ? "sim" : "nao");
            if (const auto* gga = dynamic_cast<const TGGA*>(mensagem.get())) {
                saida += "\t" + std::string(gga->sinal()) + "\t" + std::to_string(gga->numeroSatelites()) + "\t" +
                         formatarReal(gga->x(), 1) + "\t" + formatarReal(gga->y(), 1);
            } else if (const auto* vtg = dynamic_cast<const TVTG*>(mensagem.get())) {
                saida += "\t" + vtg->grauVerdadeiro() + "\t" + vtg->grauMagnetico() + "\t" + vtg->velocidadeKmh();
            } else if (const auto* zda = dynamic_cast<const TZDA*>(mensagem.get())) {
                saida += "\t" + zda->data();
            }
            std::cout << saida << '\n';
        },
        // Still one output line per input line: a line that long is no sentence.
        [](std::uint64_t) { std::cout << "\tfalha\tnao\n"; });
    return concluir(lido ? 0 : saidaFalha);
}

} // namespace

int main(int argc, char** argv) {
    ignorarLimiteTamanhoArquivo();
    // Standard input is read by descriptor, and output is flushed only when its buffer fills (or
    // at the end): tied to the input, it would be flushed at every line read.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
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
        return args.size() == 1 ? cifrar() : erroUso("cifrar não aceita argumentos");
    }
    if (comando == "decifrar") {
        return args.size() == 2 ? decifrar(args[1]) : erroUso("decifrar precisa de um ARQUIVO");
    }
    if (comando == "nmea") {
        std::int32_t declinacao = 0;
        for (std::size_t i = 1; i < args.size(); ++i) {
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
    if (comando == "area") {
        return comandoArea(resto);
    }
    if (comando == "exportar-gis") {
        return comandoGis(resto);
    }
    if (comando == "relatorio") {
        return comandoRelatorio(resto);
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
    return erroUso("comando desconhecido: " + comando);
}
