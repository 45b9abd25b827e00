#pragma once
// The settings row as the settings and installation screens edit it, without a widget: the row
// stays in edit mode while the screens are open, every option and step changes its fields at once,
// and only the settings screen's OK posts it. The option groups of both screens are tables here:
// each option's panel name is the group's prefix followed by the value it stores.

#include <QColor>
#include <QString>

#include <span>

#include "records/dm_tabelas.h"

namespace aerolavra {

struct TOpcaoAjuste {
    const char* sufixo; // the panel is the group's prefix followed by this
    const char* legenda;
    int valor; // what touching it stores
};

// One option group: the panels' common prefix, the column the chosen value goes to.
struct TGrupoAjuste {
    const char* prefixo;
    const char* coluna;
    std::span<const TOpcaoAjuste> opcoes;
};

// The settings screen.
extern const TGrupoAjuste grupoGrade;          // map grid, metres (0: none)
extern const TGrupoAjuste grupoTamanhoArquivo; // one fix stored in N: Máximo 1, Médio 2, Mínimo 4
// The installation screen.
extern const TGrupoAjuste grupoPortaGPS;
extern const TGrupoAjuste grupoVelocidade; // 0 is "Auto", the panel pnVelocidadeAuto
extern const TGrupoAjuste grupoLogicaSpray;
// Kept on the screen but not offered: still set from the row when it is shown.
extern const TGrupoAjuste grupoPortaSensor;
extern const TGrupoAjuste grupoAutoConfigurar;

// Serial ports 1 and 2 are always offered; 3 to 6 (6 and 5 are playback) only in developer mode.
bool portaOferecida(int porta, bool desenvolvedor);

// The question asked before the clean-up of the jobs only or of all the data.
QString perguntaLimpeza(bool limparTudo);

// What the spray indicator shows for one reading of the valve: on while spraying.
struct TIndicadorSpray {
    QString legenda;
    QColor cor;
};
TIndicadorSpray indicadorSpray(bool valvulaFechada);

class TAjustes {
public:
    static constexpr int declinacaoMinima = -360;
    static constexpr int declinacaoMaxima = 360;
    static constexpr int delayMinimo = -10;
    static constexpr int delayMaximo = 10;

    explicit TAjustes(TdmTabelas& dm) : dm_(dm) {}

    // The row in edit mode on its first row, unless it already is (the menu puts it there).
    void editar();

    int inteiro(const char* coluna) const;
    void definir(const char* coluna, int valor);

    // The setting plus the step, kept within its range: a step past either end leaves the end.
    int atualizaDeclinacao(int passo);
    int atualizaDelay(int passo);

    // The declination with its degree sign ("-21°"), the delay as a whole number.
    QString textoDeclinacao() const;
    QString textoDelay() const;

    // The playback ports are never opened as serial ports.
    bool portaSerial() const;

    // The spray indicator from one sample of the valve, on the port and with the logic the row
    // holds now (changed or not).
    TIndicadorSpray lerIndicador() const;

    // Posts the row and stands on its first row. Throws the engine's failure; the row then stays
    // in edit mode with every change, so it can be posted again.
    void gravar();

private:
    int passo(const char* coluna, int passo, int minimo, int maximo);

    TdmTabelas& dm_;
};

} // namespace aerolavra
