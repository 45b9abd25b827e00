#include "screens/browser/continuacao.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

namespace aerolavra {

namespace {

QVariant campoAtual(const TTabela& tabela, const QString& campo) {
    return tabela.ativo() && !tabela.vazio() ? tabela.campo(campo) : QVariant();
}

QDateTime paraQDateTime(const TDataHora& d) {
    return QDateTime(QDate(d.ano, d.mes, d.dia), QTime(d.hora, d.minuto, d.segundo));
}

} // namespace

std::vector<const TGGA*> montarPontosGoto(const TLeitura& leituras) {
    std::vector<const TGGA*> pontos;
    bool fechadoReferencia = true; // not spraying
    for (const auto& mensagem : leituras) {
        const auto* fixo = dynamic_cast<const TGGA*>(mensagem.get());
        if (fixo == nullptr || !fixo->isValidaSimples()) {
            continue;
        }
        if (pontos.empty() ? !fixo->sprayFechado() : fixo->sprayFechado() != fechadoReferencia) {
            pontos.push_back(fixo);
            fechadoReferencia = fixo->sprayFechado();
        }
    }
    if (!fechadoReferencia && !leituras.empty()) {
        if (const auto* ultimo = dynamic_cast<const TGGA*>(leituras.back().get())) {
            pontos.push_back(ultimo); // the end of the stretch the track ends in
        }
    }
    return pontos;
}

TContinuacaoTrabalho::TContinuacaoTrabalho(TdmTabelas& dm, TLocalizarTrabalho& localizar, TEstadoGravacao& gravacao,
                                           TEstadoTelas& telas, TDialogos& dialogos, TNavegacao& navegacao)
    : dm_(dm), localizar_(localizar), gravacao_(gravacao), telas_(telas), dialogos_(dialogos), navegacao_(navegacao),
      processarEventos_([] { QCoreApplication::processEvents(); }) {}

void TContinuacaoTrabalho::eventos() {
    if (processarEventos_) {
        processarEventos_();
    }
}

bool TContinuacaoTrabalho::posicionarTrabalho(const QString& idTrabalho) {
    TTabela& trabalhos = dm_.tbTrabalho;
    if (trabalhos.ativo() && trabalhos.localizar(QStringLiteral("IdTrabalho"), idTrabalho)) {
        return true;
    }
    // Rows read before the job was created or imported: read them again rather than continue
    // whichever job the table happens to stand on.
    trabalhos.abrir();
    return trabalhos.localizar(QStringLiteral("IdTrabalho"), idTrabalho);
}

void TContinuacaoTrabalho::liberarTrilhaGravacao() {
    telas_.pontosGoto.clear();
    gravacao_.liberarTrilha();
}

bool TContinuacaoTrabalho::continuarTrabalho(const QString& idTrabalho, const QString& cliente, const QString& area) {
    dialogos_.mostrarAguarde();
    if (!posicionarTrabalho(idTrabalho)) {
        dialogos_.fecharAguarde();
        return false;
    }
    localizar_.lerArquivo(idTrabalho); // a missing file has been told: the job goes on without fixes

    liberarTrilhaGravacao();
    gravacao_.leituras = std::move(localizar_.leiturasVisualizacao);
    localizar_.leiturasVisualizacao.clear();
    // The extent goes with the track it was read from: the previous sprayed fix included, so the
    // new phase widens it from where the last one stopped, and starts it afresh when the job has
    // never sprayed.
    gravacao_.extensao = localizar_.extensaoCarregada;
    localizar_.extensaoCarregada = TExtensao();

    const TGGA* posicao = nullptr;
    for (auto m = gravacao_.leituras.rbegin(); m != gravacao_.leituras.rend(); ++m) {
        if ((*m)->identificador() == "$GPGGA") {
            gravacao_.ultimaLeituraPropria =
                std::make_unique<TGGA>((*m)->sentenca(), (*m)->sprayFechado(), (*m)->idTrabalho());
            posicao = gravacao_.ultimaLeituraPropria.get();
            break;
        }
    }
    gravacao_.ultimaLeitura = posicao;
    telas_.modoNavegacao = false;

    const TTabela& trabalho = dm_.tbTrabalho;
    TAberturaTrabalho abertura;
    abertura.modoAbertura = 2; // the job screen appends a phase line to the existing file
    abertura.idTrabalho = trabalho.campo(QStringLiteral("IdTrabalho")).toLongLong();
    abertura.cliente = cliente;
    abertura.area = area;
    abertura.larguraFaixa = textoNumero(trabalho.campo(QStringLiteral("LarguraFaixa")));
    abertura.overSpray = static_cast<double>(std::lround(trabalho.campo(QStringLiteral("OverSpray")).toDouble()));

    TTabela& fases = dm_.tbFaseTrabalho;
    const int idFase = dm_.proximaChave(QStringLiteral("FaseTrabalho"), QStringLiteral("IdFaseTrabalho"));
    fases.acrescentar();
    fases.definirCampo(QStringLiteral("IdFaseTrabalho"), idFase);
    fases.definirCampo(QStringLiteral("IdTrabalho"), trabalho.campo(QStringLiteral("IdTrabalho")));
    fases.definirCampo(QStringLiteral("IdPiloto"), campoAtual(dm_.tbPiloto, QStringLiteral("IdPiloto")));
    fases.definirCampo(QStringLiteral("Idaviao"), campoAtual(dm_.tbAviao, QStringLiteral("IdAviao")));
    fases.definirCampo(QStringLiteral("Data"), paraQDateTime(gravacao_.dataGPS));
    fases.definirCampo(QStringLiteral("LarguraFaixa"), trabalho.campo(QStringLiteral("LarguraFaixa")));
    fases.gravar();

    dialogos_.fecharAguarde();
    navegacao_.abrirTrabalho(abertura);

    // The position built here is the continuation's: gone with the job screen.
    if (posicao != nullptr && gravacao_.ultimaLeituraPropria.get() == posicao) {
        gravacao_.ultimaLeituraPropria.reset();
    }
    if (gravacao_.ultimaLeitura == posicao) {
        gravacao_.ultimaLeitura = nullptr;
    }
    return true;
}

void TContinuacaoTrabalho::navegarAte(const QString& idTrabalho, const TValoresIniciais& valores,
                                      const std::function<void()>& voltarUmPasso) {
    dialogos_.mostrarAguarde();
    eventos();
    localizar_.lerArquivo(idTrabalho); // a missing file has been told: no go-to points then

    liberarTrilhaGravacao();
    // The points refer to the fixes, which stay where they are when the track changes hands.
    telas_.pontosGoto = montarPontosGoto(localizar_.leiturasVisualizacao);
    gravacao_.leituras = std::move(localizar_.leiturasVisualizacao);
    localizar_.liberarVisualizacao();
    telas_.modoNavegacao = true;

    dialogos_.fecharAguarde();
    eventos();
    if (voltarUmPasso) {
        voltarUmPasso();
    }
    eventos();
    navegacao_.novoTrabalhoGoto(valores);
}

} // namespace aerolavra
