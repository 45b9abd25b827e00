/*
 * Implements the settings row helpers shared by the settings and installation screens. The option
 * tables pair each panel suffix with the value it stores, and the option groups name the column
 * that value goes to. The free functions decide which ports are offered, word the clean-up
 * question and turn one valve reading into the indicator's caption and colour. TAjustes writes
 * every change through `editar`, so it lands in the edit buffer of the table's first row; only
 * `gravar` posts it and then returns to that row.
 */
#include "screens/settings/ajustes.h"

#include <algorithm>
#include <array>

#include "platform/fonte_leitura_banco.h"
#include "recorder/leitura_gps.h"
#include "screens/base/painel.h"

namespace aerolavra {

namespace {

// Each suffix is its stored value as text, so the panel is the prefix plus the value: the
// 150-metre option is "pnGrade150".
constexpr std::array opcoesGrade = {
    TOpcaoAjuste{"0", "Sem grade", 0},      TOpcaoAjuste{"50", "50 metros", 50},
    TOpcaoAjuste{"100", "100 metros", 100}, TOpcaoAjuste{"150", "150 metros", 150},
    TOpcaoAjuste{"200", "200 metros", 200}, TOpcaoAjuste{"250", "250 metros", 250},
};
// The stored values are 1, 2 and 4; the captions run from Máximo to Mínimo as the number grows.
constexpr std::array opcoesTamanhoArquivo = {
    TOpcaoAjuste{"1", "M\u00e1ximo", 1},
    TOpcaoAjuste{"2", "M\u00e9dio", 2},
    TOpcaoAjuste{"4", "M\u00ednimo", 4},
};
constexpr std::array opcoesPortaGPS = {
    TOpcaoAjuste{"1", "C O M  1", 1}, TOpcaoAjuste{"2", "C O M  2", 2}, TOpcaoAjuste{"3", "C O M  3", 3},
    TOpcaoAjuste{"4", "C O M  4", 4}, TOpcaoAjuste{"5", "C O M  5", 5}, TOpcaoAjuste{"6", "C O M  6", 6},
};
// "Auto" is the one suffix that differs from its value: it stores 0.
constexpr std::array opcoesVelocidade = {
    TOpcaoAjuste{"4800", "4 8 0 0", 4800},
    TOpcaoAjuste{"9600", "9 6 0 0", 9600},
    TOpcaoAjuste{"19200", "1 9 2 0 0", 19200},
    TOpcaoAjuste{"Auto", "Auto", 0},
};
constexpr std::array opcoesLogicaSpray = {
    TOpcaoAjuste{"0", "N o r m a l", 0},
    TOpcaoAjuste{"1", "I n v e r t i d a", 1},
};
constexpr std::array opcoesPortaSensor = {
    TOpcaoAjuste{"1", "LPT 1", 1},
    TOpcaoAjuste{"2", "LPT 2", 2},
};
constexpr std::array opcoesAutoConfigurar = {
    TOpcaoAjuste{"1", "SIM", 1},
    TOpcaoAjuste{"0", "N\u00c3O", 0},
};

} // namespace

const TGrupoAjuste grupoGrade{"pnGrade", "Grade", opcoesGrade};
// The prefix and the column need not share a name: these panels are "pnLeitura…" and write to
// LivreNumero2.
const TGrupoAjuste grupoTamanhoArquivo{"pnLeitura", "LivreNumero2", opcoesTamanhoArquivo};
const TGrupoAjuste grupoPortaGPS{"pnPortaGPS", "PortaGPS", opcoesPortaGPS};
const TGrupoAjuste grupoVelocidade{"pnVelocidade", "VelocidadeGPS", opcoesVelocidade};
const TGrupoAjuste grupoLogicaSpray{"pnLogicaSpray", "LogicaSensorInvertida", opcoesLogicaSpray};
const TGrupoAjuste grupoPortaSensor{"pnPortaSprayLPT", "PortaSensor", opcoesPortaSensor};
const TGrupoAjuste grupoAutoConfigurar{"pnAutoConfigurar", "AutoConfigurar", opcoesAutoConfigurar};

bool portaOferecida(int porta, bool desenvolvedor) {
    // For example, port 4 is offered only in developer mode; 0 or 7 never is.
    return porta == 1 || porta == 2 || (desenvolvedor && porta >= 3 && porta <= 6);
}

QString perguntaLimpeza(bool limparTudo) {
    return (limparTudo ? QStringLiteral("Tem certeza que deseja limpar todos os dados ?")
                       : QStringLiteral("Tem certeza que deseja limpar todos os trabalhos ?")) +
           QStringLiteral("\r\rN\u00e3o ser\u00e1 poss\u00edvel desfazer essa a\u00e7\u00e3o.");
}

TIndicadorSpray indicadorSpray(bool valvulaFechada) {
    if (valvulaFechada) {
        // A closed valve reads as off; any other reading shows "Spray On".
        return {QStringLiteral("Spray Off"), corDeRGB(corSprayDesligado)};
    }
    return {QStringLiteral("Spray On"), corDeRGB(corSprayLigado)};
}

void TAjustes::editar() {
    TTabela& hardware = dm_.tbHardware;
    // An edit or insert under way is left alone, so pending changes from either screen stay in the
    // buffer. Otherwise the cursor goes to the first row, which holds the settings, before editing
    // starts.
    if (hardware.estado() == TTabela::Estado::edicao || hardware.estado() == TTabela::Estado::insercao) {
        return;
    }
    hardware.primeiro();
    hardware.editar();
}

int TAjustes::inteiro(const char* coluna) const {
    return dm_.configuracaoInteira(QString::fromLatin1(coluna));
}

void TAjustes::definir(const char* coluna, int valor) {
    // Edit mode first, so the field is written into the first row's buffer.
    editar();
    dm_.tbHardware.definirCampo(QString::fromLatin1(coluna), valor);
}

int TAjustes::passo(const char* coluna, int passo, int minimo, int maximo) {
    // A value stored out of range (by hand, or by another program) comes back into it.
    const int valor = std::clamp(inteiro(coluna) + passo, minimo, maximo);
    definir(coluna, valor);
    return valor;
}

int TAjustes::atualizaDeclinacao(int passo) {
    // `this->` is needed because the parameter named `passo` hides the member function.
    return this->passo("RumoMagnetico", passo, declinacaoMinima, declinacaoMaxima);
}

int TAjustes::atualizaDelay(int passo) {
    return this->passo("LivreNumero1", passo, delayMinimo, delayMaximo);
}

QString TAjustes::textoDeclinacao() const {
    return dm_.textoRumoMagnetico();
}

QString TAjustes::textoDelay() const {
    return QString::number(inteiro("LivreNumero1"));
}

bool TAjustes::portaSerial() const {
    const int porta = inteiro("PortaGPS");
    // True for every port except the two playback ports.
    return porta != portaSimulacao && porta != portaSimulacaoComSpray;
}

TIndicadorSpray TAjustes::lerIndicador() const {
    // A new reader over the tables takes one sample, and its result is used as the valve-closed
    // flag.
    return indicadorSpray(TFonteLeituraBanco(dm_).lerSensorSpray());
}

void TAjustes::gravar() {
    // Edit mode first, so the post also works when the row was left browsing.
    editar();
    dm_.tbHardware.gravar();
    dm_.tbHardware.primeiro();
}

} // namespace aerolavra
