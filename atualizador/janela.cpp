/*
 * Shows the updater's progress in a fixed 800x600 window kept on top, with one label that fills
 * the client area less a 20-pixel margin. Each step is added to a list kept to its latest 16
 * entries, and the list is shown as lines. The notice window is also kept on top.
 */
#include "janela.h"

#include <QApplication>

namespace aerolavra {

namespace {

constexpr int passosVisiveis = 16;

} // namespace

TfmAtualizacao::TfmAtualizacao(QWidget* pai) : TfmTelaPadrao(pai), lblPassos(new QLabel(this)), aviso_(nullptr, this) {
    setFixedSize(800, 600);
    setTitulo(QStringLiteral("   Atualização do Aerolavra"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    aviso_.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const QRect area = areaCliente().adjusted(20, 20, -20, -20);
    lblPassos->setGeometry(area);
    lblPassos->setFont(fonteTela(16));
    lblPassos->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPassos->setWordWrap(true);
}

void TfmAtualizacao::adicionarPasso(const QString& passo) {
    passos_ << passo;
    // With a 17th step, the oldest one is dropped, leaving 16 lines.
    while (passos_.size() > passosVisiveis) {
        passos_.removeFirst();
    }
    lblPassos->setText(passos_.join(QLatin1Char('\n')));
    // This lets the label repaint while the caller keeps the thread busy with the upgrade.
    QApplication::processEvents();
}

void TfmAtualizacao::avisar(const QString& texto) {
    aviso_.mostrar(texto);
}

} // namespace aerolavra
