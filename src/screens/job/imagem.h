#pragma once
// A picture that fills its place (an arrow, a zoom button) and takes the tap for its panel.

#include <QString>
#include <QWidget>

#include <memory>

class QSvgRenderer;

namespace aerolavra {

class TImagem : public QWidget {
    Q_OBJECT

public:
    TImagem(QWidget* pai, const QString& nome, const QString& svg);
    ~TImagem() override;

signals:
    void clicado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    std::unique_ptr<QSvgRenderer> desenho_;
    bool pressionado_ = false;
};

} // namespace aerolavra
