// A first job as the operator makes it, on the real program and a fresh base folder: from the
// menu to the wizard, the aircraft, the pilot, the client and the area added on their forms with
// every text typed key by key on the keyboard, the job filled in and confirmed; the job screen
// plays the demonstration flight into the job's track file until it has stored some fixes; the
// job is completed through its question and the menu is back. Every screen is the real one,
// touched on its panels. Then the rows stored and the track file, read back, are checked.

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apoio/arquivos.h"
#include "app/aplicacao.h"
#include "app/principal.h"
#include "screens/base/mensagens.h"
#include "screens/base/teclado.h"
#include "screens/forms/cadastros.h"
#include "screens/job/trabalho.h"
#include "screens/menu/menu.h"
#include "screens/wizard/novo_passo1.h"
#include "track/arquivo_trabalho.h"
#include "util/cp1252.h"
#include "voo_demo.h"

namespace aerolavra::teste {
namespace {

using namespace std::chrono_literals;

// What the operator sees on top: the screen's title, and a notice's text.
std::string telaAtiva() {
    QWidget* tela = QApplication::activeModalWidget();
    if (tela == nullptr) {
        return "no screen";
    }
    std::string descricao = tela->metaObject()->className();
    if (const auto* padrao = qobject_cast<TfmTelaPadrao*>(tela)) {
        descricao += " \"" + padrao->titulo().toStdString() + "\"";
    }
    if (const auto* aviso = qobject_cast<TfmMensagemAviso*>(tela)) {
        descricao += " saying \"" + aviso->lblMensagem->text().toStdString() + "\"";
    }
    return descricao;
}

bool ativa(const QWidget& tela) {
    return QApplication::activeModalWidget() == &tela && tela.isVisible();
}

void tocar(QWidget* alvo) {
    QTest::mouseClick(alvo, Qt::LeftButton);
}

// The text typed key by key over whatever the box held, then confirmed.
void digitar(TfmTeclado& teclado, const QString& texto) {
    if (!teclado.pnCampo->legenda().isEmpty()) {
        tocar(teclado.pnLimpar);
    }
    for (const QChar letra : texto) {
        TPainel* tecla = teclado.tecla(letra == u' ' ? QStringLiteral("Espa\u00e7o") : QString(letra));
        ASSERT_NE(tecla, nullptr) << "no key for " << QString(letra).toStdString();
        tocar(tecla);
    }
    EXPECT_EQ(teclado.pnCampo->legenda().toStdString(), texto.toStdString());
    tocar(teclado.pnConfirmar);
}

// One thing the operator does once he sees what he waits for.
struct TPasso {
    std::string nome;
    std::function<bool()> quando;
    std::function<void()> fazer;
    std::chrono::milliseconds limite = 20s;
};

// The operator going through the steps in order. A touch that opens a screen returns only when
// that screen closes, so he looks again through a chain of single-shot timers, which goes on
// inside every screen a step opens. A step that waits beyond its limit ends the program, saying
// which step it was and what the screen showed.
class TOperador {
public:
    TOperador(TAplicacao& aplicacao, std::vector<TPasso> passos) : aplicacao_(aplicacao), passos_(std::move(passos)) {}

    void comecar() {
        relogio_.start();
        olhar();
    }
    const std::string& parado() const { return parado_; }
    bool terminou() const { return indice_ == passos_.size(); }

private:
    void olhar() {
        if (terminou() || !parado_.empty()) {
            return;
        }
        QTimer::singleShot(20, &contexto_, [this] { olhar(); });
        const TPasso& passo = passos_[indice_];
        if (passo.quando()) {
            ++indice_;
            relogio_.restart();
            passo.fazer();
        } else if (relogio_.elapsed() > passo.limite.count()) {
            parado_ = "stalled at \"" + passo.nome + "\" after " + std::to_string(relogio_.elapsed()) +
                      " ms; on top: " + telaAtiva();
            aplicacao_.sair(2);
        }
    }

    TAplicacao& aplicacao_;
    const std::vector<TPasso> passos_;
    std::size_t indice_ = 0;
    QElapsedTimer relogio_;
    std::string parado_;
    QObject contexto_; // pending looks go with the operator
};

// A box touched on `tela`, its text typed on the keyboard that opens, and the box showing it. Like
// the operator, the next step waits to see what this one did: a screen is on top again as soon as
// the one above it hides, before it has taken what that one gave back.
void digitarEm(std::vector<TPasso>& passos, const std::string& nome, TfmTelaPadrao& tela, QLineEdit* caixa,
               TfmTeclado& teclado, const QString& texto) {
    passos.push_back({nome + ": touch the box", [&tela] { return ativa(tela); }, [caixa] { tocar(caixa); }});
    passos.push_back({nome + ": type " + texto.toStdString(), [&teclado] { return ativa(teclado); },
                      [&teclado, texto] { digitar(teclado, texto); }});
    passos.push_back(
        {nome + ": the box shows it", [&tela, caixa, texto] { return ativa(tela) && caixa->text() == texto; }, [] {}});
}

// A record added from its row of the wizard: the form opened with "new" on `pagina`, every box
// typed, "Confirmar", and the wizard's row showing the record (`legendas`, in the row's order).
void cadastrar(std::vector<TPasso>& passos, const std::string& nome, TfmNovoPasso1& assistente, QWidget* pagina,
               const TfmNovoPasso1::TLinhaRegistro& linha, TfmCadastro& formulario, TfmTeclado& teclado,
               const std::vector<std::pair<QLineEdit*, QString>>& caixas, const QStringList& legendas) {
    passos.push_back(
        {nome + ": open the form",
         [&assistente, pagina] { return ativa(assistente) && assistente.pcPassos->currentWidget() == pagina; },
         [&linha] { tocar(linha.novo); }});
    for (const auto& [caixa, texto] : caixas) {
        digitarEm(passos, nome, formulario, caixa, teclado, texto);
    }
    passos.push_back({nome + ": confirm", [&formulario] { return ativa(formulario); },
                      [&formulario] { tocar(formulario.pnConfirmar); }});
    passos.push_back({nome + ": shown on the wizard",
                      [&assistente, &linha, legendas] {
                          QStringList mostradas;
                          for (const TPainel* campo : linha.campos) {
                              mostradas << campo->legenda();
                          }
                          return ativa(assistente) && mostradas == legendas;
                      },
                      [] {}});
}

// The columns of the query's first row, joined by "|".
std::string linha(QSqlQuery& sql, const char* consulta) {
    if (!sql.exec(QString::fromUtf8(consulta)) || !sql.next()) {
        return "(no row: " + sql.lastError().text().toStdString() + ")";
    }
    QStringList colunas;
    for (int i = 0; i < sql.record().count(); ++i) {
        colunas << sql.value(i).toString();
    }
    return colunas.join(QLatin1Char('|')).toStdString();
}

// The plain header lines at the top of a track file.
std::vector<std::string> cabecalho(const std::filesystem::path& arquivo, std::size_t quantidade) {
    const std::string texto = lerArquivo(arquivo);
    std::vector<std::string> linhas;
    for (std::size_t inicio = 0; linhas.size() < quantidade;) {
        const std::size_t fim = texto.find("\r\n", inicio);
        if (fim == std::string::npos) {
            break;
        }
        linhas.push_back(texto.substr(inicio, fim - inicio));
        inicio = fim + 2;
    }
    return linhas;
}

constexpr std::size_t fixosEsperados = 50;

TEST(Aplicacao, aFirstJobTypedOnTheScreensIsFlownRecordedAndCompleted) {
    PastaTemporaria pasta;
    const QString base = QString::fromStdString(pasta.caminho().string());
    {
        TdmTabelas dm;
        dm.conectar(base);
        // No receiver: the job screen plays the demonstration flight installed beside the tracks.
        QSqlQuery(dm.adoConexao()).exec("UPDATE Hardware SET PortaGPS = 5");
    }
    ASSERT_TRUE(demo::gravarArquivoVoo(1, (pasta / "trabalhos" / demo::nomeArquivoVoo(1)).string()));
    gravarArquivo(pasta / "valvula", "0x78"); // the spray valve open all along
    ::setenv("AEROLAVRA_HOME", pasta.caminho().c_str(), 1);
    ::setenv("AEROLAVRA_SENSOR", (pasta / "valvula").c_str(), 1);

    TAplicacao aplicacao(base);
    TfmPrincipal& principal = aplicacao.principal();
    TfmMenu& menu = aplicacao.menu();
    auto* assistente = principal.findChild<TfmNovoPasso1*>();
    auto* teclado = principal.findChild<TfmTeclado*>();
    auto* aviao = principal.findChild<TfmCadastroAviao*>();
    auto* piloto = principal.findChild<TfmCadastroPiloto*>();
    auto* cliente = principal.findChild<TfmCadastroCliente*>();
    auto* area = principal.findChild<TfmCadastroArea*>();
    auto* trabalho = principal.findChild<TfmTrabalho*>();
    auto* confirmacao = principal.findChild<TfmMensagemConfirmacao*>();
    ASSERT_TRUE(assistente && teclado && aviao && piloto && cliente && area && trabalho && confirmacao);
    const TEstadoGravacao& gravacao = aplicacao.estadoGravacao();
    const TLeituraGPS& leitura = aplicacao.leituraGPS();

    const QString areaDigitada = QString::fromUtf8("RO\u00c7A NOVA");
    std::vector<std::string> amostra; // the records of the fixes the job held while flying
    std::uint64_t gravadasNaAmostra = 0;
    QStringList legendas;
    QString pergunta;

    std::vector<TPasso> passos;
    passos.push_back(
        {"the menu after start-up", [&] { return ativa(menu) && menu.tag == 1; }, [&] { tocar(menu.pnNovoTrabalho); }});
    cadastrar(passos, "aircraft", *assistente, assistente->abaPasso1, assistente->linhaAviao, *aviao, *teclado,
              {{aviao->edPrefixo, "PT-ABC"}, {aviao->edAviao, "IPANEMA"}}, {"IPANEMA", "PT-ABC"});
    cadastrar(passos, "pilot", *assistente, assistente->abaPasso1, assistente->linhaPiloto, *piloto, *teclado,
              {{piloto->edNome, "JOAO DA SILVA"}, {piloto->edDAC, "12345"}}, {"JOAO DA SILVA", "12345"});
    passos.push_back(
        {"the wizard's second page", [&] { return ativa(*assistente); }, [&] { tocar(assistente->pnAvancar); }});
    cadastrar(passos, "client", *assistente, assistente->abaPasso2, assistente->linhaCliente, *cliente, *teclado,
              {{cliente->edNome, "FAZENDA BOA VISTA"}}, {"FAZENDA BOA VISTA"});
    cadastrar(passos, "area", *assistente, assistente->abaPasso2, assistente->linhaArea, *area, *teclado,
              {{area->edDescricao, areaDigitada}}, {areaDigitada});
    passos.push_back(
        {"the wizard's job page", [&] { return ativa(*assistente); }, [&] { tocar(assistente->pnAvancar); }});
    passos.push_back(
        {"the job page shown", [&] { return assistente->pcPassos->currentWidget() == assistente->abaPasso3; }, [] {}});
    digitarEm(passos, "product", *assistente, assistente->edProduto, *teclado, "GLIFOSATO");
    digitarEm(passos, "swath width", *assistente, assistente->edLarguraFaixa, *teclado, "12,5");
    digitarEm(passos, "flow rate", *assistente, assistente->edVasao, *teclado, "40");
    passos.push_back({"the flow-rate type and the wizard confirmed", [&] { return ativa(*assistente); },
                      [&] {
                          QListWidget* tipos = assistente->lbTipo;
                          const QList<QListWidgetItem*> tipo = tipos->findItems("L/ha", Qt::MatchExactly);
                          ASSERT_EQ(tipo.size(), 1);
                          QTest::mouseClick(tipos->viewport(), Qt::LeftButton, {},
                                            tipos->visualItemRect(tipo.front()).center());
                          tocar(assistente->pnConfirmar);
                      }});
    passos.push_back({"the job screen storing " + std::to_string(fixosEsperados) + " fixes of the flight",
                      [&] { return ativa(*trabalho) && gravacao.leituras.size() >= fixosEsperados; },
                      [&] {
                          for (const auto& mensagem : gravacao.leituras) {
                              const auto* fixo = dynamic_cast<const TGGA*>(mensagem.get());
                              ASSERT_NE(fixo, nullptr);
                              amostra.push_back(textoRegistro(*fixo, fixo->sprayFechado()));
                          }
                          gravadasNaAmostra = leitura.leiturasGravadas();
                          legendas << trabalho->lblCliente->text() << trabalho->lblArea->text()
                                   << trabalho->lblLarguraFaixa->text();
                          tocar(trabalho->pnConcluirTrabalho);
                      },
                      90s});
    passos.push_back({"the completion question", [&] { return ativa(*confirmacao); },
                      [&] {
                          pergunta = confirmacao->lblMensagem->text();
                          tocar(confirmacao->pnConfirmar);
                      }});
    passos.push_back({"the menu after the job", [&] { return ativa(menu); }, [&] { aplicacao.sair(0); }});

    TOperador operador(aplicacao, std::move(passos));
    operador.comecar();
    aplicacao.mostrar();
    QApplication::exec();
    aplicacao.encerrar();
    ::unsetenv("AEROLAVRA_SENSOR");
    ::unsetenv("AEROLAVRA_HOME");

    ASSERT_TRUE(operador.parado().empty()) << operador.parado();
    ASSERT_TRUE(operador.terminou());
    EXPECT_EQ(aplicacao.codigoSaida(), 0);
    EXPECT_EQ(
        legendas.join(" / ").toStdString(),
        (QStringList{"FAZENDA BOA VISTA", areaDigitada, "Largura da Faixa: 12,5 metros"}).join(" / ").toStdString());
    EXPECT_EQ(pergunta.toStdString(), "Tem certeza que deseja concluir o trabalho ?");

    // The rows: the four records as typed, one job, one phase; the phase's date is the receiver's,
    // stored by the completion.
    {
        TdmTabelas dm;
        dm.conectar(base);
        QSqlQuery sql(dm.adoConexao());
        const struct {
            const char* consulta;
            std::string esperado;
        } linhas[] = {
            {"SELECT count(*), Prefixo, Aviao FROM Aviao", "1|PT-ABC|IPANEMA"},
            {"SELECT count(*), Nome, DAC FROM Piloto", "1|JOAO DA SILVA|12345"},
            {"SELECT count(*), Nome FROM Cliente", "1|FAZENDA BOA VISTA"},
            {"SELECT count(*), IdCliente, Descricao FROM Area", "1|1|" + areaDigitada.toStdString()},
            {"SELECT count(*), IdTrabalho, IdAviao, IdPiloto, IdArea, Produto, LarguraFaixa, Vasao,"
             " (SELECT Descricao FROM TipoVasao v WHERE v.IdTipoVasao = t.IdTipoVasao) FROM Trabalho t",
             "1|1|1|1|1|GLIFOSATO|12.5|40|L/ha"},
            {"SELECT count(*), IdTrabalho, IdPiloto, Idaviao, LarguraFaixa, substr(Data, 1, 10) FROM FaseTrabalho",
             "1|1|1|1|12.5|2025-03-14"},
        };
        for (const auto& caso : linhas) {
            EXPECT_EQ(linha(sql, caso.consulta), caso.esperado) << caso.consulta;
        }
    }

    // The track file: the header from the records typed, then every stored fix, the valve open.
    const std::filesystem::path arquivo = pasta / "trabalhos" / "trabalho1.rtv";
    const std::vector<std::string> topo = cabecalho(arquivo, 11);
    ASSERT_EQ(topo.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(topo.begin(), topo.begin() + 7),
              (std::vector<std::string>{"FAZENDA BOA VISTA", utf8ParaCp1252(areaDigitada.toStdString()),
                                        "JOAO DA SILVA", "12345", "IPANEMA", "PT-ABC", "GLIFOSATO"}));
    EXPECT_TRUE(topo[10].starts_with("$GDGPS,")) << topo[10];

    std::vector<std::string> registros;
    ASSERT_TRUE(lerRegistros(arquivo.string(), [&](std::string_view r) { registros.emplace_back(r); }));
    EXPECT_EQ(leitura.leiturasNaoGravadas(), 0u);
    EXPECT_EQ(leitura.sincronizacoesFalhas(), 0u);
    EXPECT_EQ(registros.size(), leitura.leiturasGravadas());
    // While flying, every fix the job held had its record in the file, in the same order.
    ASSERT_GE(amostra.size(), fixosEsperados);
    EXPECT_EQ(gravadasNaAmostra, amostra.size());
    ASSERT_GE(registros.size(), amostra.size());
    EXPECT_EQ(std::vector<std::string>(registros.begin(), registros.begin() + std::ptrdiff_t(amostra.size())), amostra);
    for (const std::string& registro : registros) {
        ASSERT_TRUE(registro.starts_with("$GPGGA,") && registro.ends_with(",1")) << registro;
    }
}

} // namespace
} // namespace aerolavra::teste
