/*
 * Builds the closing progress window in code: a legend and a grid of nine rows, each a status
 * picture beside a label, with every row linked to the row before it. Etapa(n) advances the
 * display by painting row n as running in bold and row n-1 as done. It also keeps m_estados in
 * step, so callers can read each stage's state back. Escape and the window's close button are
 * ignored until CerrandoPorFin() reports that the worker's end is closing the window.
 */
#include "collections/fProgresoCierreCobranza.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Paints one status picture: a filled circle with a darker one-pixel rim on a transparent 16x16
// pixmap. The 11-pixel circle at offset 2.5 is centred on the pixmap's middle at (8, 8).
QIcon Circulo(const QColor &color)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(color.darker(150), 1));
    pintor.setBrush(color);
    pintor.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(p);
}

} // namespace

// imagen indexes the shared picture list, so it must be 0 to 2. The font is copied, changed and
// set back because only a whole font can be assigned.
void TAsociacionEtapaControl::Mostrar(int imagen, bool negrita)
{
    Imagen->setPixmap(Imagenes->at(imagen).pixmap(16, 16));
    QFont f = Etiqueta->font();
    f.setBold(negrita);
    Etiqueta->setFont(f);
}

// Only the directly previous row is repainted as done. A row that is skipped over keeps whatever
// picture it already had.
void TAsociacionEtapaControl::Iniciar()
{
    if (Anterior)
        Anterior->Mostrar(2, true);
    Mostrar(1, true);
}

TfrmProgresoCierreCobranza::TfrmProgresoCierreCobranza(QWidget *padre) : TDialogoTrabajo(padre)
{
    setObjectName(QStringLiteral("TfrmProgresoCierreCobranza"));
    setWindowTitle(QStringLiteral("Ejecutando Cierre de Cobranza"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // The order is the index Mostrar uses and the header documents: 0 grey for pending, 1 amber
    // for running, 2 green for done.
    m_imagenes = {Circulo(QColor(200, 200, 200)), Circulo(QColor(240, 180, 0)),
                  Circulo(QColor(0, 160, 60))};
    auto *caja = new QVBoxLayout(this);
    auto *leyenda = new QLabel(
        QStringLiteral("Por favor, espere mientras se realizan los pasos del  cierre de cobranza"),
        this);
    leyenda->setObjectName(QStringLiteral("lblLeyenda"));
    leyenda->setWordWrap(true);
    caja->addWidget(leyenda);
    auto *grilla = new QGridLayout;
    caja->addLayout(grilla);
    static const char *const kNombres[] = {"lblBSCA", "lblBSACS", "lblGICP",  "lblBIPC", "lblASF",
                                           "lblACP",  "lblOD",    "lblPDGMS", "lblTC"};
    static const char *const kTextos[] = {"Buscando saldos en Carga Anticipada",
                                          "Buscando saldos en A Cobrar Socios",
                                          "Generando información sobre cobranzas del período",
                                          "Buscando información para el cierre",
                                          "Aplicando saldos a favor",
                                          "Aplicando cobranzas parciales",
                                          "Obteniendo deudas",
                                          "Pasando deudas con gasto a mes siguiente",
                                          "Terminando cierre"};
    // Sized once before any row is linked. Each row keeps a pointer into this vector, which stays
    // valid only because the vector is never resized afterwards.
    m_etapas.resize(9);
    m_estados.assign(9, 0);
    for (int i = 0; i < 9; ++i) {
        auto *imagen = new QLabel(this);
        // The picture's name reuses the label's suffix, so lblBSCA gets imgBSCA.
        imagen->setObjectName(QStringLiteral("img") + QLatin1String(kNombres[i]).mid(3));
        imagen->setFixedSize(18, 18);
        auto *etiqueta = new QLabel(QString::fromUtf8(kTextos[i]), this);
        etiqueta->setObjectName(QLatin1String(kNombres[i]));
        grilla->addWidget(imagen, i, 0);
        grilla->addWidget(etiqueta, i, 1);
        // The first row has no previous row, so Iniciar on it repaints only itself.
        m_etapas[i] = {i, i > 0 ? &m_etapas[i - 1] : nullptr, imagen, &m_imagenes, etiqueta};
        m_etapas[i].Mostrar(0, false);
    }
    caja->addStretch();
    setMinimumWidth(440);
    if (padre) {
        adjustSize();
        // adjustSize runs first so that rect() already holds the final size. The window is then
        // centred on the parent's top-level window rather than on the parent widget itself.
        move(padre->window()->geometry().center() - rect().center());
    }
}

TfrmProgresoCierreCobranza::~TfrmProgresoCierreCobranza() = default;

void TfrmProgresoCierreCobranza::Etapa(int n)
{
    // Out-of-range stages are ignored, so an unknown step from the worker changes neither the
    // display nor the states.
    if (n < 0 || n >= int(m_etapas.size()))
        return;
    m_etapas[n].Iniciar();
    // Stage 8 is never marked done here: after Etapa(8) it stays at state 1 for as long as the
    // window is open.
    if (n > 0)
        m_estados[n - 1] = 2;
    m_estados[n] = 1;
}

int TfrmProgresoCierreCobranza::EstadoEtapa(int n) const
{
    return n >= 0 && n < int(m_estados.size()) ? m_estados[n] : -1;
}

void TfrmProgresoCierreCobranza::reject()
{
    // Escape does not stop a closing: only its end closes the window.
    if (CerrandoPorFin())
        TDialogoTrabajo::reject();
}

void TfrmProgresoCierreCobranza::closeEvent(QCloseEvent *e)
{
    if (CerrandoPorFin())
        TDialogoTrabajo::closeEvent(e);
    else
        e->ignore();
}
