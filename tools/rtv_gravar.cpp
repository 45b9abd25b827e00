// aerolavra-rtv gravar: records NMEA text from standard input into a track file through the
// program's own reading loop, with a job open as the job screen opens it. Each line is handled as
// soon as it arrives, so a feeder that paces its lines can switch the valve between them.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "comandos.h"
#include "recorder/leitura_gps.h"
#include "recorder/sensor_spray.h"
#include "util/cp1252.h"
#include "util/data_hora.h"
#include "util/pastas.h"
#include "util/sistema.h"
#include "util/texto.h"

namespace aerolavra::rtv {

namespace {

// Settings as the options give them; the valve from a status file, or closed.
class FonteOpcoes : public TFonteLeitura {
public:
    std::int32_t intervalo = 1;
    std::int32_t porta = 1;
    std::int32_t declinacao = 0;
    std::string id;
    bool comSensor = false;

    std::int32_t intervaloGravacao() override { return intervalo; }
    std::int32_t portaGPS() override { return porta; }
    std::int32_t rumoMagnetico() override { return declinacao; }
    std::string idTrabalho() override { return id; }
    bool lerSensorSpray() override { return !comSensor || aerolavra::lerSensorSpray(1, 0); }
};

} // namespace

std::string idDoNome(const std::string& caminho) {
    const std::string nome = std::filesystem::path(caminho).stem().string();
    const auto digitos = nome.find_first_of("0123456789");
    if (digitos == std::string::npos) {
        return "0";
    }
    const auto valor = textoParaInteiro(nome.substr(digitos));
    return valor ? std::to_string(*valor) : "0";
}

int comandoGravar(const std::vector<std::string>& args) {
    if (args.empty() || args[0].starts_with("-")) {
        return erroUso("gravar precisa de um ARQUIVO.rtv");
    }
    const std::string arquivo = args[0];
    FonteOpcoes fonte;
    fonte.id = idDoNome(arquivo);
    bool novo = true;
    bool simulando = false;
    CabecalhoTrabalho cabecalho{"Cliente", "Area", "Piloto", "DAC", "Aviao", "Prefixo", "Produto", "0", "1", "0"};
    DadosFase fase;
    fase.computador = identificacaoComputador();
    fase.versao = versaoSistema();
    fase.idFaseTrabalho = 1;

    // Header texts come in UTF-8 and are written in the file's Windows-1252.
    const std::pair<const char*, std::string*> textos[] = {
        {"--cliente", &cabecalho.cliente},      {"--area", &cabecalho.area},
        {"--piloto", &cabecalho.piloto},        {"--dac", &cabecalho.dac},
        {"--aviao", &cabecalho.aviao},          {"--prefixo", &cabecalho.prefixo},
        {"--produto", &cabecalho.produto},      {"--vasao", &cabecalho.vasao},
        {"--tipo-vasao", &cabecalho.tipoVasao}, {"--largura", &cabecalho.larguraFaixa},
    };
    const auto texto = [&](std::size_t& i) {
        for (const auto& [nome, destino] : textos) {
            if (args[i] == nome && i + 1 < args.size()) {
                *destino = utf8ParaCp1252(args[++i]);
                return true;
            }
        }
        return false;
    };
    const auto inteiro = [&](std::size_t& i, std::int32_t& destino) {
        if (i + 1 >= args.size()) {
            return false;
        }
        const auto valor = textoParaInteiro(args[++i]);
        if (valor) {
            destino = *valor;
        }
        return valor.has_value();
    };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& opcao = args[i];
        if (texto(i)) {
            continue;
        }
        if (opcao == "--novo") {
            novo = true;
        } else if (opcao == "--continuar") {
            novo = false;
        } else if (opcao == "--simulando") {
            simulando = true;
        } else if (opcao == "--intervalo") {
            if (!inteiro(i, fonte.intervalo)) {
                return erroUso("--intervalo precisa de um número inteiro");
            }
        } else if (opcao == "--porta-gps") {
            if (!inteiro(i, fonte.porta)) {
                return erroUso("--porta-gps precisa de um número inteiro");
            }
        } else if (opcao == "--declinacao") {
            if (!inteiro(i, fonte.declinacao)) {
                return erroUso("--declinacao precisa de um número inteiro");
            }
        } else if (opcao == "--sensor-arquivo" && i + 1 < args.size()) {
            // The status byte is read afresh from this file for every sentence.
            ::setenv("AEROLAVRA_SENSOR", args[++i].c_str(), 1);
            fonte.comSensor = true;
        } else {
            return erroUso("opção desconhecida: " + opcao);
        }
    }

    TEstadoGravacao estado;
    TLeituraGPS leitura(estado, fonte);
    fase.data = textoDataHora(estado.dataGPS);
    fase.larguraFaixa = cabecalho.larguraFaixa;
    if (!abrirGravacao(estado, leitura, arquivo, novo, cabecalho, fase)) {
        std::cerr << "aerolavra-rtv: não foi possível gravar em " << arquivo << '\n';
        return saidaFalha;
    }
    estado.simulando = simulando;

    // Whatever arrives is handed over at once: read() returns what the feeder has written so far.
    char bloco[65536];
    for (;;) {
        const ssize_t lidos = ::read(STDIN_FILENO, bloco, sizeof bloco);
        if (lidos < 0 && errno == EINTR) {
            continue;
        }
        if (lidos <= 0) {
            break;
        }
        leitura.acrescentar(std::string_view(bloco, static_cast<std::size_t>(lidos)));
    }
    // A last line without its break is still a line of the input.
    if (!leitura.pendente().empty()) {
        leitura.acrescentar("\n");
    }
    estado.encerrarGravacao();
    std::printf("linhas\t%llu\naceitas\t%llu\ngravadas\t%llu\n", static_cast<unsigned long long>(leitura.linhasLidas()),
                static_cast<unsigned long long>(leitura.leiturasAceitas()),
                static_cast<unsigned long long>(leitura.leiturasGravadas()));
    return 0;
}

} // namespace aerolavra::rtv
