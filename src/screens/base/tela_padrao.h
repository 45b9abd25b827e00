#pragma once
// The base of every screen: frameless and centred, a coloured title bar and a raised frame, big
// panel buttons with hover feedback, option groups that show their choice by the bevels, and the
// rule that a screen closes only when the program closes it (fecharForm) or F8 was pressed on it,
// unless in developer mode.

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>
#include <QTableView>

#include <optional>

#include "screens/base/painel.h"

namespace aerolavra {

// The title bar's colour, also that of group headers and labels inside groups.
inline const QColor corTitulo{214, 214, 171};

// DejaVu Sans at a character height in pixels.
QFont fonteTela(int pixels, bool negrito = false);

class TfmTelaPadrao : public QDialog {
    Q_OBJECT

public:
    explicit TfmTelaPadrao(QWidget* pai = nullptr);

    // The caption of the title bar.
    QString titulo() const { return pnTitulo->legenda(); }
    void setTitulo(const QString& titulo);

    bool podeFechar = false;

    // Sets podeFechar and closes the screen, letting pending events run around the request.
    void fecharForm();

    // The panel named prefix followed by the value ("pnPortaGPS" and 2 give pnPortaGPS2);
    // "pnVelocidade" with 0 gives pnVelocidadeAuto. None when no panel has that name.
    TPainel* getPanel(const QString& prefixo, int valor) const;

    // Shows `painel` as the chosen one of its group (both bevels lowered) and every other panel
    // whose name begins with `prefixo` (exact, case-sensitive) as not chosen (no inner bevel,
    // raised outer bevel). Returns the chosen panel's Tag; with no panel nothing is chosen and
    // there is no value.
    std::optional<int> selecionaPanel(TPainel* painel, const QString& prefixo);

    // Hover feedback: the touched button gets bevel width 3, the others go back to 1.
    void MoverSobrePainelBotao(TPainel* remetente);
    // Every panel back to bevel width 1, except the title bar and the option groups, whose
    // designed width is 3.
    void FormMouseMove();

    // True when `nome` begins with `prefixo`, ignoring case.
    static bool nomeComecaCom(const QString& nome, const QString& prefixo);

    // The area below the title bar and inside the frame.
    QRect areaCliente() const;

    // A panel button: bold caption (with its leading blanks), icon, bevel width 1, hover feedback.
    TPainel* criarBotao(QWidget* pai, const QString& nome, const QString& legenda, const QString& icone,
                        const QRect& geometria);

    // An option group: a frame panel headed by a strip in the title's colour and font.
    TPainel* criarGrupo(QWidget* pai, const QString& nome, const QString& cabecalho, const QRect& geometria);
    // An option of a group: bevel width 3, single border, Tag = the value it stands for; its
    // name is the group's prefix followed by the value.
    TPainel* criarOpcao(QWidget* grupo, const QString& nome, const QString& legenda, int tag, const QRect& geometria);

    TPainel* const pnTitulo;

    // A dialog's result, Escape and a system close all end here: refused until the screen may close.
    void done(int resultado) override;

protected:
    void closeEvent(QCloseEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
};

// A table that never shows scroll bars however many rows it holds; screens scroll it with their
// own buttons.
class TDBGridSemScroll : public QTableView {
    Q_OBJECT

public:
    explicit TDBGridSemScroll(QWidget* pai = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;
};

} // namespace aerolavra
