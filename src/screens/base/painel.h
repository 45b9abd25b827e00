#pragma once
// The panel every screen is built of: a caption (leading blanks kept, they leave room for the
// icon), an optional icon drawn inside it, an inner and an outer bevel of a common width, a Tag
// holding the value an option stands for, and a click from a touch anywhere on it.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QSvgRenderer;

namespace aerolavra {

enum class TBevel { nenhum, elevado, rebaixado };

// A colour packed with red in the lowest byte, as the recorder and the settings give them.
QColor corDeRGB(std::uint32_t cor);

// Our logo drawn as large as fits `caixa`, keeping its proportions, on `fundo`.
QPixmap desenharLogo(const QSize& caixa, const QColor& fundo = Qt::transparent);

class TPainel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ legenda WRITE setLegenda)

public:
    explicit TPainel(QWidget* pai = nullptr, const QString& nome = {}, const QString& legenda = {});
    ~TPainel() override;

    const QString& legenda() const { return legenda_; }
    void setLegenda(const QString& legenda);

    // An SVG from the resources (":/icones/ok.svg"), drawn at the left, vertically centred.
    const QString& icone() const { return icone_; }
    void setIcone(const QString& caminho);

    TBevel bevelInterno() const { return bevelInterno_; }
    TBevel bevelExterno() const { return bevelExterno_; }
    int larguraBevel() const { return larguraBevel_; }
    void setBevelInterno(TBevel bevel);
    void setBevelExterno(TBevel bevel);
    void setLarguraBevel(int largura);

    // A one-pixel line around the bevels.
    bool bordaSimples() const { return bordaSimples_; }
    void setBordaSimples(bool borda);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The background; an invalid colour leaves the panel transparent.
    QColor cor() const { return cor_; }
    void setCor(const QColor& cor);
    // The caption's colour; an invalid colour is the palette's window text.
    QColor corFonte() const { return corFonte_; }
    void setCorFonte(const QColor& cor);

    Qt::Alignment alinhamento() const { return alinhamento_; }
    void setAlinhamento(Qt::Alignment alinhamento);
    // A caption too long for the panel loses this side (the keyboard's field keeps its end).
    void setElisao(Qt::TextElideMode elisao);

    QSize sizeHint() const override;

signals:
    void clicado(aerolavra::TPainel* painel);
    void movido(aerolavra::TPainel* painel);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;

private:
    QString legenda_;
    QString icone_;
    std::unique_ptr<QSvgRenderer> desenhoIcone_;
    TBevel bevelInterno_ = TBevel::nenhum;
    TBevel bevelExterno_ = TBevel::elevado;
    int larguraBevel_ = 1;
    bool bordaSimples_ = false;
    int tag_ = 0;
    QColor cor_;
    QColor corFonte_;
    Qt::Alignment alinhamento_ = Qt::AlignCenter;
    Qt::TextElideMode elisao_ = Qt::ElideNone;
    bool pressionado_ = false;
};

} // namespace aerolavra
