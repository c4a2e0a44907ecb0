/*
 * Lists an employer's members with their collection code, three ad hoc amounts and approved
 * amount, keeps a TFila copy of each row in m_filas, and saves the changed rows together. Preparar
 * fills the employer combo, choosing one enables Buscar, and BuscarSocios reads the members and
 * draws every row. Each edit arrives in CeldaEditada, which checks the text, stores it in the row,
 * marks the row changed and redraws it through MostrarFila. Grabar writes the changed rows in one
 * transaction and Cancelar rereads them, while m_llenando keeps the grid's own writes from being
 * taken as user edits.
 */
#include "collections/fCodigosEnvioInformacion.h"

#include "collections/UServicioCierres.h"
#include "collections/UServicioListadosCobranza.h"
#include "platform/UDialogos.h"
#include "ui/UCursorEspera.h"
#include "ui/UFallos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kTitulo = QStringLiteral("Códigos para Envío de Información");
// The three ad hoc amounts take columns ColImporte1 to ColImporte1 + 2 (3 to 5), so ColAprobado is
// 6 and the grid has ColAprobado + 1 = 7 columns; only columns from ColCodCob (2) on are editable.
enum Columna { ColCodigo, ColNombre, ColCodCob, ColImporte1, ColAprobado = ColImporte1 + 3 };
constexpr int kLargoCodigo = 3; // socios.codigo_cobranza
// decimal(12,2) of the ad hoc and approved amounts.
constexpr Currency kImporteMaximo = Currency::DesdeCentavos(999999999999);

// An empty field gives a default-constructed Currency; text that does not parse throws
// EMutualError naming the column and the text, which ends the whole search in BuscarSocios.
Currency ImporteDe(const cRecSet *r, const QString &columna)
{
    const QString texto = Valor(r, columna);
    if (texto.isEmpty())
        return {};
    const auto v = Currency::DesdeTexto(texto);
    if (!v)
        throw EMutualError(QStringLiteral("Importe inválido en %1: '%2'").arg(columna, texto));
    return *v;
}

} // namespace

TfrmCodigosEnvioInformacion::TfrmCodigosEnvioInformacion(QWidget *padre) : TNewForm(padre)
{
    setObjectName(QStringLiteral("TfrmCodigosEnvioInformacion"));
    setWindowTitle(kTitulo);
    auto *caja = new QVBoxLayout(this);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Dependencia:"), this));
    cbDependencia = new QComboBox(this);
    cbDependencia->setObjectName(QStringLiteral("cbDependencia"));
    cbDependencia->setMinimumWidth(300);
    arriba->addWidget(cbDependencia);
    btnBuscar = new QPushButton(QStringLiteral("Buscar socios"), this);
    btnBuscar->setObjectName(QStringLiteral("btnBuscar"));
    arriba->addWidget(btnBuscar);
    arriba->addStretch();
    caja->addLayout(arriba);
    sgSocios = new QTableWidget(0, ColAprobado + 1, this);
    sgSocios->setObjectName(QStringLiteral("sgSocios"));
    sgSocios->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nombre"),
                                         QStringLiteral("Cód. Cob."), QStringLiteral("Importe 1"),
                                         QStringLiteral("Importe 2"), QStringLiteral("Importe 3"),
                                         QStringLiteral("Aprobado")});
    sgSocios->horizontalHeader()->setSectionResizeMode(ColNombre, QHeaderView::Stretch);
    caja->addWidget(sgSocios);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    btnGrabar = new QPushButton(QStringLiteral("Grabar"), this);
    btnGrabar->setObjectName(QStringLiteral("btnGrabar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto *salir = new QPushButton(QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(btnGrabar);
    botones->addWidget(btnCancelar);
    botones->addWidget(salir);
    caja->addLayout(botones);
    resize(900, 560);

    // Buscar stays enabled only while an employer is chosen; Preparar leaves the combo at -1, so
    // it starts disabled.
    connect(cbDependencia, &QComboBox::currentIndexChanged, this,
            [this] { btnBuscar->setEnabled(cbDependencia->currentIndex() >= 0); });
    connect(btnBuscar, &QPushButton::clicked, this, &TfrmCodigosEnvioInformacion::BuscarSocios);
    connect(sgSocios, &QTableWidget::cellChanged, this, &TfrmCodigosEnvioInformacion::CeldaEditada);
    connect(btnGrabar, &QPushButton::clicked, this, &TfrmCodigosEnvioInformacion::Grabar);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmCodigosEnvioInformacion::Cancelar);
    connect(salir, &QPushButton::clicked, this, &QDialog::close);
    btnBuscar->setEnabled(false);
}

TfrmCodigosEnvioInformacion::~TfrmCodigosEnvioInformacion()
{
    DesconectarDeHijos(this);
}

CMutual &TfrmCodigosEnvioInformacion::Mutual() const
{
    return MutualAsignadaOActual(m_mutual);
}

bool TfrmCodigosEnvioInformacion::Preparar(const QStringList &)
{
    // Rows and grid are emptied first so no member from an earlier search stays on screen, even
    // when the listing fails.
    m_filas.clear();
    sgSocios->setRowCount(0);
    try {
        cbDependencia->clear();
        auto r = TServicioCierres(Mutual()).ListarDependencias();
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            cbDependencia->addItem(Valor(x, QStringLiteral("descripcion")),
                                   Valor(x, QStringLiteral("id_analitica")));
        // No employer is chosen after loading, so the user has to pick one before Buscar is
        // enabled.
        cbDependencia->setCurrentIndex(-1);
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron listar las dependencias"), e);
        return false;
    }
    return true;
}

void TfrmCodigosEnvioInformacion::MostrarFila(int i)
{
    const TFila &f = m_filas[size_t(i)];
    // Raised while cells are written so the cellChanged signals these writes cause are ignored by
    // CeldaEditada.
    m_llenando = true;
    // The cell being edited may be the one shown again: its item is kept, only its text set.
    auto poner = [&](int columna, const QString &texto) {
        if (QTableWidgetItem *celda = sgSocios->item(i, columna)) {
            celda->setText(texto);
            return;
        }
        auto *celda = new QTableWidgetItem(texto);
        // Only amount columns are right-aligned; the code column keeps the default alignment.
        if (columna >= ColImporte1)
            celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sgSocios->setItem(i, columna, celda);
    };
    poner(ColCodCob, f.codigo);
    for (int k = 0; k < 3; ++k)
        poner(ColImporte1 + k, f.importes[size_t(k)].Texto(2));
    poner(ColAprobado, f.aprobado.Texto(2));
    m_llenando = false;
}

void TfrmCodigosEnvioInformacion::BuscarSocios()
{
    // Nothing runs without an employer, and edits not saved are kept unless the user agrees to
    // drop them.
    if (cbDependencia->currentIndex() < 0 || !PuedeDescartar())
        return;
    try {
        TCursorEspera espera;
        auto r = TServicioListadosCobranza(Mutual()).SociosCodigosEnvio(
            cbDependencia->currentData().toString());
        // Rows are built in local vectors and moved into m_filas only after every record is read,
        // so an invalid amount leaves the previous rows and grid as they were.
        std::vector<TFila> filas;
        std::vector<QString> nombres;
        for (const cRecSet *x = r.get(); x; x = x->Siguiente()) {
            TFila f;
            f.socio = Valor(x, QStringLiteral("id_analitica"));
            f.codigo = Valor(x, QStringLiteral("codigo_cobranza"));
            for (int k = 0; k < 3; ++k)
                f.importes[size_t(k)] = ImporteDe(x, QStringLiteral("importe%1").arg(k + 1));
            f.aprobado = ImporteDe(x, QStringLiteral("aprobado"));
            filas.push_back(f);
            // Names are kept only for display; TFila does not hold them.
            nombres.push_back(Valor(x, QStringLiteral("descripcion")));
        }
        m_filas = std::move(filas);
        m_llenando = true;
        // Dropping to zero rows before resizing discards every old item, so each row gets fresh
        // cells.
        sgSocios->setRowCount(0);
        sgSocios->setRowCount(int(m_filas.size()));
        for (int i = 0; i < int(m_filas.size()); ++i) {
            for (auto [columna, texto] : {std::pair{int(ColCodigo), m_filas[size_t(i)].socio},
                                          std::pair{int(ColNombre), nombres[size_t(i)]}}) {
                auto *celda = new QTableWidgetItem(texto);
                // Member code and name cells are only enabled, neither editable nor selectable, so
                // edits reach CeldaEditada only for columns from ColCodCob on.
                celda->setFlags(Qt::NoItemFlags | Qt::ItemIsEnabled);
                sgSocios->setItem(i, columna, celda);
            }
            MostrarFila(i);
        }
        m_llenando = false;
    } catch (const std::exception &e) {
        // Cleared on failure too, otherwise every later edit would be ignored.
        m_llenando = false;
        MostrarFallo(this, QStringLiteral("No se pudieron buscar los socios"), e);
    }
}

void TfrmCodigosEnvioInformacion::CeldaEditada(int fila, int columna)
{
    // Edits made by code, rows beyond m_filas and the read-only code and name columns are ignored.
    if (m_llenando || fila < 0 || size_t(fila) >= m_filas.size() || columna < ColCodCob)
        return;
    TFila &f = m_filas[size_t(fila)];
    const QString texto = sgSocios->item(fila, columna)->text().trimmed();
    if (columna == ColCodCob) {
        // The member's column holds three characters: a longer code is refused here, not by
        // the server when the whole save is undone.
        if (texto.size() > kLargoCodigo) {
            Dialogos::Mensaje(QStringLiteral("El código de cobranza admite hasta %1 caracteres")
                                  .arg(kLargoCodigo),
                              windowTitle(), Dialogos::Icono::Error, Dialogos::Botones::Ok);
            // Redrawing puts back the last accepted code, so the refused text does not stay in the
            // cell.
            MostrarFila(fila);
            return;
        }
        f.codigo = texto;
    } else {
        // Empty text stores a default-constructed Currency in place of the amount.
        Currency importe;
        if (!texto.isEmpty()) {
            const auto v = Currency::DesdeTexto(texto);
            // An amount the columns (twelve digits, two of them decimals) cannot hold is no
            // amount either.
            if (!v || *v > kImporteMaximo || -*v > kImporteMaximo) {
                Dialogos::Mensaje(QStringLiteral("El importe ingresado es inválido"), windowTitle(),
                                  Dialogos::Icono::Error, Dialogos::Botones::Ok);
                MostrarFila(fila);
                return;
            }
            // A negative entry is kept as its positive value, so typing -150 stores 150.
            importe = *v < Currency() ? -*v : *v;
        }
        if (columna == ColAprobado)
            f.aprobado = importe;
        else
            f.importes[size_t(columna - ColImporte1)] = importe;
    }
    // The flag is what HayCambios reports and what Grabar and Cancelar act on; the redraw shows
    // the value as stored, with two decimals.
    f.cambiada = true;
    MostrarFila(fila);
}

bool TfrmCodigosEnvioInformacion::HayCambios() const
{
    return std::any_of(m_filas.begin(), m_filas.end(), [](const TFila &f) { return f.cambiada; });
}

bool TfrmCodigosEnvioInformacion::PuedeDescartar()
{
    return !HayCambios() ||
           Dialogos::Mensaje(QStringLiteral("No ha grabado las modificaciones. ¿Desea "
                                            "descartarlas?"),
                             windowTitle(), Dialogos::Icono::Pregunta,
                             Dialogos::Botones::SiNo) == Dialogos::Respuesta::Si;
}

void TfrmCodigosEnvioInformacion::reject()
{
    // Closing is stopped when the user declines to drop the edits not saved.
    if (PuedeDescartar())
        TNewForm::reject();
}

void TfrmCodigosEnvioInformacion::Grabar()
{
    try {
        TCursorEspera espera;
        CMutual &m = Mutual();
        TServicioListadosCobranza s(m);
        // Code, amounts and approved amount of every changed row are written inside one
        // EjecutarEnTransaccion call; on an exception the failure is shown and the flags stay set,
        // so a retry writes the same rows.
        m.EjecutarEnTransaccion([&] {
            for (const TFila &f : m_filas)
                if (f.cambiada) {
                    s.GuardarCodigoCobranza(f.socio, f.codigo);
                    s.GuardarImportesAdHoc(f.socio, f.importes);
                    s.GuardarAprobado(f.socio, f.aprobado);
                }
        });
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron grabar los códigos de cobranza"), e);
        return;
    }
    // Flags are cleared only after the whole save has succeeded.
    for (TFila &f : m_filas)
        f.cambiada = false;
    Dialogos::Mensaje(QStringLiteral("Modificaciones grabadas"), windowTitle(),
                      Dialogos::Icono::Advertencia, Dialogos::Botones::Ok);
}

void TfrmCodigosEnvioInformacion::Cancelar()
{
    try {
        TServicioListadosCobranza s(Mutual());
        // Rows are reread one by one; if a read fails midway, rows already reread stay reverted
        // and the rest stay marked as changed.
        for (int i = 0; i < int(m_filas.size()); ++i) {
            TFila &f = m_filas[size_t(i)];
            if (!f.cambiada)
                continue;
            // The code and amounts come back from the database; the approved amount stays as
            // the row holds it.
            f.codigo = s.CodigoCobranzaSocio(f.socio);
            f.importes = s.ImportesAdHoc(f.socio);
            f.cambiada = false;
            MostrarFila(i);
        }
    } catch (const std::exception &e) {
        MostrarFallo(this, QStringLiteral("No se pudieron leer los códigos de cobranza"), e);
    }
}
