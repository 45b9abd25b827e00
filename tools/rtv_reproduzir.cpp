// aerolavra-rtv reproduzir: plays a recorded flight through the program's own playback rule and
// reading loop into a new job's track file, as the job screen does with the receiver's port set
// to 5 or 6, but as fast as the loop takes the lines instead of one every 4 ms.

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "comandos.h"
#include "recorder/leitura_gps.h"
#include "recorder/reproducao.h"
#include "track/cifra.h"
#include "util/data_hora.h"
#include "util/linhas.h"
#include "util/pastas.h"
#include "util/sistema.h"

namespace aerolavra::rtv {

namespace {

// The valve reads closed unless the lines carry their own flag.
class FonteReproducao : public TFonteLeitura {
public:
    FonteReproducao(std::int32_t porta, std::string id) : porta_(porta), id_(std::move(id)) {}
    std::int32_t intervaloGravacao() override { return 1; }
    std::int32_t portaGPS() override { return porta_; }
    std::int32_t rumoMagnetico() override { return 0; }
    std::string idTrabalho() override { return id_; }
    bool lerSensorSpray() override { return true; }

private:
    std::int32_t porta_;
    std::string id_;
};

// The job's header of the played file when it begins with ten plain lines, otherwise a neutral
// one: the new file is a job's file either way.
CabecalhoTrabalho cabecalhoDe(const std::string& arquivo) {
    TLeitorLinhas leitor(arquivo, 4096);
    std::vector<std::string> l(10);
    for (std::string& linha : l) {
        if (!leitor.proxima(linha) || leitor.longasDescartadas() > 0 || !descriptografar(linha).empty() ||
            linha.starts_with("$GDGPS,")) {
            return {"Cliente", "Area", "Piloto", "DAC", "Aviao", "Prefixo", "Produto", "0", "1", "0"};
        }
    }
    return {l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8], l[9]};
}

} // namespace

int comandoReproduzir(const std::vector<std::string>& args) {
    if (args.empty() || args[0].starts_with("-")) {
        return erroUso("reproduzir precisa de um ARQUIVO");
    }
    const std::string arquivo = args[0];
    std::string saida;
    std::int32_t porta = portaSimulacaoComSpray;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--porta" && i + 1 < args.size()) {
            const auto valor = textoParaInteiro(args[++i]);
            if (!valor || (*valor != portaSimulacao && *valor != portaSimulacaoComSpray)) {
                return erroUso("--porta precisa ser 5 ou 6");
            }
            porta = *valor;
        } else if (args[i] == "--saida" && i + 1 < args.size()) {
            saida = args[++i];
        } else {
            return erroUso("opção desconhecida: " + args[i]);
        }
    }
    if (saida.empty()) {
        return erroUso("reproduzir precisa de --saida T.rtv");
    }
    std::error_code erro;
    if (std::filesystem::equivalent(arquivo, saida, erro)) {
        return erroUso("a saída não pode ser o próprio voo reproduzido");
    }

    TReproducao reproducao;
    if (!reproducao.abrir(arquivo)) {
        std::cerr << "aerolavra-rtv: não foi possível ler " << arquivo << '\n';
        return saidaFalha;
    }
    FonteReproducao fonte(porta, idDoNome(saida));
    TEstadoGravacao estado;
    TLeituraGPS leitura(estado, fonte);
    const CabecalhoTrabalho cabecalho = cabecalhoDe(arquivo);
    DadosFase fase;
    fase.data = textoDataHora(agoraLocal());
    fase.computador = identificacaoComputador();
    fase.versao = versaoSistema();
    fase.idFaseTrabalho = 1;
    fase.larguraFaixa = cabecalho.larguraFaixa;
    if (!abrirGravacao(estado, leitura, saida, true, cabecalho, fase)) {
        std::cerr << "aerolavra-rtv: não foi possível gravar em " << saida << '\n';
        return saidaFalha;
    }
    estado.simulando = true;

    // The loop takes lines in bursts, each handled exactly as if it had come alone; the records of
    // a burst reach the disk together.
    std::uint64_t entregues = 0;
    std::string lote;
    while (const auto linha = reproducao.proximaLinha(fonte.rumoMagnetico(), fonte.idTrabalho())) {
        ++entregues;
        lote += *linha;
        lote += "\r\n";
        if (lote.size() >= 64 * 1024) {
            leitura.acrescentar(lote);
            lote.clear();
        }
    }
    leitura.acrescentar(lote);
    const bool interrompida = reproducao.falhou();
    estado.encerrarGravacao();
    std::printf("entregues\t%llu\naceitas\t%llu\ngravadas\t%llu\n", static_cast<unsigned long long>(entregues),
                static_cast<unsigned long long>(leitura.leiturasAceitas()),
                static_cast<unsigned long long>(leitura.leiturasGravadas()));
    if (interrompida) {
        std::fflush(stdout);
        std::cerr << "aerolavra-rtv: a leitura de " << arquivo << " falhou antes do fim\n";
        return saidaFalha;
    }
    return 0;
}

} // namespace aerolavra::rtv
