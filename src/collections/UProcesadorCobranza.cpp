/*
 * Writes, reads and posts one channel's collection work. GenerarOrdenCobranza records the order
 * voucher, its lines and the channel's file in one database unit. CargarCobranza reads the
 * channel's answer file into m_cargados. GrabarCobranza posts that answer through Grabar, Linea,
 * AplicarCargaAnticipada and ImputarDeudas, and m_estado makes a load come before the post it is
 * checked against. The file hooks it calls (AbrirArchivoEnvio, EscribirRegistro, LeerRegistro and
 * the rest) and ObtenerTipoAnalitica belong to the channel's processor. A process-wide registry
 * maps processor names to factories and, on first use, installs the order-annulment hook and the
 * debit-registration update.
 */
#include "collections/UProcesadorCobranza.h"

#include "collections/UProcesadorCobranzaBancoCredicoop.h"
#include "collections/UProcesadorCobranzaBancoGalicia.h"
#include "collections/UProcesadorCobranzaGobiernoCiudad.h"
#include "collections/UProcesadorCobranzaHospitalGarrahan.h"
#include "collections/UProcesadorCobranzaLegislatura.h"
#include "core/uFunciones.h"
#include "members/UServicioSocios.h"
#include "platform/UIni.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

namespace {

// Raised inside the order's unit when the caller cancels: the unit rolls back.
struct TCancelacion
{
};

// Reads a column as an amount in cents. A text that does not parse raises, naming the text, so a
// bad balance is never compared as if it were a number.
qint64 CentavosDe(const cRecSet *fila, const QString &columna)
{
    const auto v = Currency::DesdeTexto(Valor(fila, columna));
    if (!v)
        throw EProcesadorCobranza(
            QStringLiteral("El saldo \"%1\" no es un importe").arg(Valor(fila, columna)));
    return v->Centavos();
}

// Guards g_listadoControlEnvio, the one control-listing printer shared by every processor.
// RegistrarListadoControlEnvio replaces it under this lock, and ImprimirListadoControlEnvio copies
// it under the same lock.
std::mutex g_mutexListado;
TProcesadorCobranza::TListadoControlEnvio g_listadoControlEnvio;

} // namespace

// What one posting keeps between its records.
struct TProcesadorCobranza::TGrabacion
{
    // Empty until Grabar creates the voucher. Linea stamps it as the origin of every line it
    // writes.
    QString cobranza; // the collection voucher
    QString rechazo;  // the rejected-collection voucher, once something is rejected
    TDatosComprobante datosRechazo;
    // The last line number used in the collection voucher. Linea pre-increments it, so the first
    // line written gets 1.
    int pase = 0;
    // Counts the credit lines ImputarDeudas writes per member, so a member's first credit is item
    // 1 of the voucher, its second item 2, and so on.
    QHash<QString, int> saldosAFavor;   // per member
    // When a paid record matches no open order line, its line opens a new item on the collection
    // voucher; this count numbers those items per member.
    QHash<QString, int> cuotasCobranza; // fresh items of the collection voucher, per member
    QHash<QString, int> cuotasRechazo;  // fresh items of the rejected voucher, per member
    // Cents totals for the closing lines. cobrado holds all money received, advance loads
    // included; aplicado holds only what was debited to member receivables; rechazado holds the
    // ordered amounts of the rejections.
    qint64 cobrado = 0;
    qint64 aplicado = 0;
    qint64 rechazado = 0;
    // Members with an open advance load when the posting began (nothing: not looked up).
    std::optional<QSet<QString>> conCargaAnticipada;
    // Read once per posting. It names the closing credit's account and the account
    // AplicarCargaAnticipada pairs advance loads against.
    QString cuentaACobrarBanDep;
    // Per member, read once for the whole answer and kept up to date with every line posted:
    // the open order lines of the channel (in the periods of the records' dates) and the open
    // loan debts up to the end of the period. A member missing here is looked up on the server.
    QHash<QString, std::vector<TItemAbierto>> ordenes;
    QHash<QString, std::vector<TItemAbierto>> deudas;
};

namespace {

// Orders open items by date, then voucher, then item. Repartir sorts the lists this way, Linea
// inserts new items by it, and ImputarDeudas therefore pays the oldest debt first.
bool Antes(const TItemAbierto &x, const TItemAbierto &y)
{
    return std::tie(x.fecha, x.aplComprob, x.aplCuota) <
           std::tie(y.fecha, y.aplComprob, y.aplCuota);
}

// Adds a member's items to the lists, in the order ConsultarSaldos gives them.
void Repartir(QHash<QString, std::vector<TItemAbierto>> &mapa, std::vector<TItemAbierto> items)
{
    // Items arrive in one call per period. Appending them and then sorting every list keeps each
    // member's items in date order across periods.
    for (auto &i : items)
        mapa[i.idAnalitica].push_back(std::move(i));
    for (auto &v : mapa)
        std::sort(v.begin(), v.end(), Antes);
}

} // namespace

TProcesadorCobranza::TProcesadorCobranza() = default;
TProcesadorCobranza::~TProcesadorCobranza() = default;

// The loan-debt account is read from the definitions only while it is still empty, so a value set
// earlier is kept. A null connection leaves it untouched.
void TProcesadorCobranza::AsignarMutual(CMutual *mutual)
{
    m_mutual = mutual;
    if (m_mutual && CuentaDeudaPrestamo.isEmpty())
        CuentaDeudaPrestamo = m_mutual->Definicion(QStringLiteral("CC_DPRESTAMO"));
}

// Every database use goes through here, so a processor that was never given a connection raises
// this message instead of dereferencing null.
CMutual &TProcesadorCobranza::M() const
{
    if (!m_mutual)
        throw EProcesadorCobranza(QStringLiteral("El procesador de cobranza no tiene asignada la "
                                                 "conexión con la base de datos"));
    return *m_mutual;
}

void TProcesadorCobranza::ComprobarPeriodo() const
{
    // Rejects a period that was never set, such as month 0 or month 13.
    if (Periodo.Mes() < 1 || Periodo.Mes() > 12 || Periodo.Anio() < 1)
        throw EProcesadorCobranza(QStringLiteral("No se indicó el período de la cobranza"));
}

void TProcesadorCobranza::ComprobarFecha() const
{
    if (!Fecha.isValid())
        throw EProcesadorCobranza(QStringLiteral("No se indicó la fecha de la cobranza"));
}

void TProcesadorCobranza::ArchivoEscrito(const QString &ruta)
{
    if (!m_archivosEscritos.contains(ruta))
        m_archivosEscritos << ruta;
}

void TProcesadorCobranza::BorrarArchivosEscritos()
{
    for (const QString &ruta : std::as_const(m_archivosEscritos))
        QFile::remove(ruta);
    m_archivosEscritos.clear();
}

// Formats a non-negative value zero-padded to the width. For example, 42 at width 5 gives "00042".
// A negative value, or one with more digits than the width (123456 at width 5), gives nothing.
std::optional<QString> TProcesadorCobranza::CampoNumerico(qint64 valor, int ancho)
{
    if (valor < 0)
        return std::nullopt;
    const QString digitos = QString::number(valor);
    if (digitos.size() > ancho)
        return std::nullopt;
    return digitos.rightJustified(ancho, QLatin1Char('0'));
}

// Accepts only ASCII digits: "0012" gives 12, while "", "12a" or a text of nineteen characters
// give nothing.
std::optional<qint64> TProcesadorCobranza::LeerDigitos(const QString &texto)
{
    // Eighteen digits always fit in 64 bits.
    if (texto.isEmpty() || texto.size() > 18)
        return std::nullopt;
    qint64 v = 0;
    for (const QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

QDate TProcesadorCobranza::FechaMinimaAlerta() const
{
    // The alert day comes from the "Cobranza" section of the ini file, and is 25 when it is
    // absent.
    const int dia =
        TIniFile(M().RutaOrbeliaIni())
            .ReadInteger(QStringLiteral("Cobranza"), QStringLiteral("DiaMinimoAlerta"), 25);
    const QDate primero(Periodo.Anio(), Periodo.Mes(), 1);
    // Clamped into the month: for period 202402, a day of 31 gives 29 Feb 2024 and a day of 0
    // gives 1 Feb. CargarCobranza asks about debit dates before this one.
    return primero.addDays(std::clamp(dia, 1, primero.daysInMonth()) - 1);
}

// ---- Algorithm 1: the order and its file ----

bool TProcesadorCobranza::GenerarOrdenCobranza(Currency importeTotal)
{
    CMutual &m = M();
    ComprobarPeriodo();
    ComprobarFecha();
    TipoAnaliticaSocio = m.Definicion(QStringLiteral("TANA_SOCIO"));
    if (!OnCambioSocio)
        throw EProcesadorCobranza(
            QStringLiteral("No hay un manejador para el evento OnCambioSocio"));
    if (!OnObtenerDependencias)
        throw EProcesadorCobranza(
            QStringLiteral("No hay un manejador para el evento OnObtenerDependencias"));
    if (!OnEnvioRealizado)
        throw EProcesadorCobranza(
            QStringLiteral("No hay un manejador para el evento OnEnvioRealizado"));
    // Kept in the member, as Linea, BuscarCuotasOrden and the listing use it later.
    m_tipoCanal = ObtenerTipoAnalitica();
    const QString periodo = Periodo.Texto();

    QStringList dependencias;
    OnObtenerDependencias(dependencias);
    bool cancelar = false;
    // Stops at the first employer whose handler sets cancelar; the remaining ones are not checked.
    for (const QString &dep : std::as_const(dependencias)) {
        if (cancelar)
            break;
        if (Servicio().ExisteOrdenGenerada(m_tipoCanal, IdAnalitica, periodo, dep))
            OnEnvioRealizado(m_tipoCanal, IdAnalitica, cancelar, periodo, dep);
    }
    if (cancelar)
        return false;

    const QString tipoOrden = m.Definicion(QStringLiteral("TCOM_OCOBRANZA"));
    const QString letra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
    const QString altaOrigen = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
    const QString cuentaBanDep = m.Definicion(QStringLiteral("CC_ACOBBANDEP"));
    const QString cuentaSocios = m.Definicion(QStringLiteral("CC_ACOBSOCIOS"));
    const QString sucursal = m.Sucursal();
    // The voucher and its first line carry the total without sign, so the members' amounts, which
    // must not be negative, have to add up to that absolute value.
    const qint64 total = std::llabs(importeTotal.Centavos());

    struct TLineaOrden
    {
        QString idSocio;
        int cuota = 0;
        Currency importe;
        QDate fecha;
    };
    // The caller's lines, kept so that a unit run again writes the same ones.
    std::vector<TLineaOrden> lineas;
    // fin, intento and the kept lines live outside the unit's lambda, so they survive when the
    // lambda runs again.
    bool fin = false;
    int intento = 0;

    m_archivosEscritos.clear();
    try {
        AbrirArchivoEnvio();
        m.EjecutarEnTransaccion([&] {
            // On a rerun, ReiniciarArchivoEnvio is called first. The loop below then replays the
            // kept lines from index 0, so OnCambioSocio is not asked again for members it already
            // gave.
            if (intento++ > 0)
                ReiniciarArchivoEnvio();
            TDatosComprobante c;
            c.tipo = tipoOrden;
            c.letra = letra;
            c.sucursal = sucursal;
            c.periodo = periodo;
            c.fechaContable = c.fechaEmision = Fecha;
            c.tipoAnalitica = m_tipoCanal;
            c.idAnalitica = IdAnalitica;
            c.importe = Currency::DesdeCentavos(total);
            c.tipoAlta = altaOrigen;
            c.observaciones = Observaciones;
            m_idComprobante = m.AltaComprobante(c);

            TDatosAsiento a;
            a.comprobOrigen = a.comprobDerivado = a.aplComprob = m_idComprobante;
            a.nroPase = 1;
            a.cuota = a.aplCuota = 1;
            a.fAplicacion = Fecha;
            a.cuenta = cuentaBanDep;
            a.tipoAnalitica = m_tipoCanal;
            a.idAnalitica = IdAnalitica;
            a.debeHaber = QLatin1Char('D');
            a.importe = Currency::DesdeCentavos(total);
            a.observaciones = Observaciones;
            m.AltaAsiento(a);

            qint64 suma = 0;
            for (size_t i = 0;; ++i) {
                if (i == lineas.size()) {
                    if (fin || cancelar)
                        break;
                    TLineaOrden l;
                    OnCambioSocio(l.idSocio, l.cuota, l.importe, l.fecha, fin, cancelar);
                    if (fin || cancelar)
                        break;
                    lineas.push_back(l);
                }
                const TLineaOrden &l = lineas[i];
                const qint64 centavos = l.importe.Centavos();
                if (centavos < 0)
                    throw EProcesadorCobranza(
                        QStringLiteral("El importe a cobrar al socio %1 es negativo: %2")
                            .arg(l.idSocio, l.importe.Texto(2)));
                if (!l.fecha.isValid())
                    throw EProcesadorCobranza(
                        QStringLiteral("No se indicó la fecha de débito del socio %1")
                            .arg(l.idSocio));
                a.nroPase = int(i) + 2;
                a.cuota = a.aplCuota = l.cuota;
                a.fAplicacion = l.fecha;
                a.cuenta = cuentaSocios;
                a.tipoAnalitica = TipoAnaliticaSocio;
                a.idAnalitica = l.idSocio;
                a.debeHaber = QLatin1Char('H');
                a.importe = Currency::DesdeCentavos(centavos);
                m.AltaAsiento(a);
                EscribirRegistro(l.idSocio, l.fecha, Currency::DesdeCentavos(centavos));
                suma += centavos;
            }
            // Raising inside the unit rolls back the voucher and the lines already written; the
            // catch below then discards the file.
            if (cancelar)
                throw TCancelacion();
            if (lineas.empty())
                throw EProcesadorCobranza(
                    QStringLiteral("No hay socios para incluir en la orden de cobranza"));
            // For example, a total of 1500.00 against members of 1000.00 and 400.00 compares
            // 150000 with 140000 and raises, and nothing of the order stays.
            if (suma != total)
                throw EProcesadorCobranza(
                    QStringLiteral("El total de la orden (%1) no coincide con la suma de los "
                                   "importes de los socios (%2)")
                        .arg(Currency::DesdeCentavos(total).Texto(2),
                             Currency::DesdeCentavos(suma).Texto(2)));
            // Every employer the handler gave gets its own order record, each pointing to the same
            // voucher.
            for (const QString &dep : std::as_const(dependencias))
                Servicio().RegistrarOrdenGenerada(m_idComprobante, periodo, dep, IdAnalitica,
                                                  m_tipoCanal);
            // The file is closed inside the unit, so a failure while closing also rolls the
            // voucher back.
            CerrarArchivoEnvio();
        });
    } catch (const TCancelacion &) {
        // On cancel, the open file is discarded, files already recorded through ArchivoEscrito are
        // removed, and the voucher id is forgotten.
        DescartarArchivoEnvio();
        BorrarArchivosEscritos();
        m_idComprobante.clear();
        return false;
    } catch (...) {
        // Any other failure gets the same cleanup before it is rethrown unchanged.
        try {
            DescartarArchivoEnvio();
        } catch (const std::exception &) {
            // The failure that got here is the one to report.
        }
        BorrarArchivosEscritos();
        m_idComprobante.clear();
        throw;
    }
    return true;
}

// ---- Algorithm 2: loading the answer ----

void TProcesadorCobranza::CargarCobranza()
{
    // Reads every record of the answer into m_cargados and reports each processable one through
    // OnRegistroLeido. If the user cancels at the early-date question, the records read so far
    // stay in m_cargados but the state is EstadoTerminado, so GrabarCobranza refuses them. A
    // failure empties the list, closes the file and rethrows.
    m_estado = EstadoInicial;
    if (!OnFechaDebitoAnteriorAMinima)
        throw EProcesadorCobranza(
            QStringLiteral("No hay un manejador para el evento OnFechaDebitoAnteriorAMinima"));
    m_cargados.clear();
    try {
        CMutual &m = M();
        ComprobarPeriodo();
        TipoAnaliticaSocio = m.Definicion(QStringLiteral("TANA_SOCIO"));
        CuentaCargaAnticipada = m.Definicion(QStringLiteral("CC_CARGANTCOB"));
        CuentaACobrarSocios = m.Definicion(QStringLiteral("CC_ACOBSOCIOS"));
        m_tipoCanal = ObtenerTipoAnalitica();
        const QDate minima = FechaMinimaAlerta();
        AbrirArchivoRecepcion();
        bool cancelar = false;
        bool preguntado = false;
        for (;;) {
            TRegistroCobranza r;
            if (!LeerRegistro(r))
                break;
            // Only the first valid date before the minimum asks; records without a valid date
            // never do.
            if (!preguntado && r.fecha.isValid() && r.fecha < minima) {
                preguntado = true;
                OnFechaDebitoAnteriorAMinima(cancelar, minima, r.fecha);
                if (cancelar)
                    break;
            }
            // When the user goes on, the record that raised the question is kept. When cancelled,
            // the loop breaks before keeping it.
            m_cargados.push_back(r);
            if (r.tipo != tcNoProcesar && OnRegistroLeido)
                OnRegistroLeido(r.idSocio, m_tipoCanal, r.tipo, r.importeCobrado, r.importeOriginal,
                                r.codigo);
        }
        m_estado = cancelar ? EstadoTerminado : EstadoCargado;
    } catch (...) {
        m_estado = EstadoTerminado;
        m_cargados.clear();
        try {
            CerrarArchivoRecepcion();
        } catch (const std::exception &) {
            // The failure that got here is the one to report.
        }
        throw;
    }
    CerrarArchivoRecepcion();
}

// ---- Algorithm 3: posting ----

void TProcesadorCobranza::GrabarCobranza(bool confirmar)
{
    // Posts the loaded answer in one unit. With confirmar false it does nothing. In EstadoCargado
    // it posts only if the file still reads the same as it did when loaded; any other state that
    // is not refused below posts without that comparison.
    if (!confirmar)
        return;
    if (m_estado == EstadoTerminado || m_estado == EstadoGrabando)
        throw EProcesadorCobranza(QStringLiteral("No hay una cobranza cargada para grabar"));
    const bool verificar = m_estado == EstadoCargado;
    // Set before any work, so a call made while this post is still running is refused by the check
    // above.
    m_estado = EstadoGrabando;
    bool abierto = false;
    try {
        CMutual &m = M();
        ComprobarPeriodo();
        ComprobarFecha();
        m_tipoCanal = ObtenerTipoAnalitica();
        // Set just before opening, so the catch also closes the file when opening or the unit
        // fails. It is cleared before the normal close, so a failure in that close does not close
        // the file a second time.
        abierto = true;
        AbrirArchivoRecepcion();
        int intento = 0;
        m.EjecutarEnTransaccion([&] {
            // A rerun of the unit reopens the answer, so Grabar reads from the first record again.
            if (intento++ > 0) {
                CerrarArchivoRecepcion();
                AbrirArchivoRecepcion();
            }
            Grabar(verificar);
        });
        abierto = false;
        CerrarArchivoRecepcion();
    } catch (...) {
        m_estado = EstadoTerminado;
        if (abierto) {
            try {
                CerrarArchivoRecepcion();
            } catch (const std::exception &) {
                // The failure that got here is the one to report.
            }
        }
        // Processor errors pass unchanged and database errors are rethrown as processor errors
        // with their message. Any other exception matches neither clause and leaves as it came.
        try {
            throw;
        } catch (const EProcesadorCobranza &) {
            throw;
        } catch (const ENucleoError &e) {
            // A database failure, with what the service object said about it.
            throw EProcesadorCobranza(e.Mensaje());
        }
    }
    // After a successful post the loaded records are dropped, so the same answer cannot be posted
    // again without loading it first.
    m_estado = EstadoTerminado;
    m_cargados.clear();
}

void TProcesadorCobranza::Linea(const QString &cuenta, const QString &tipoAnalitica,
                                const QString &idAnalitica, QChar debeHaber, qint64 centavos,
                                const QString &aplComprob, int aplCuota, int cuota,
                                const QString &comprobDerivado, const QString &observaciones)
{
    // Writes one line of the collection voucher with the next line number and Fecha as its
    // application date. For member lines on the member receivable or the loan-debt account, whose
    // member was preloaded, it also keeps the cached open items in step with the line.
    TDatosAsiento a;
    a.comprobOrigen = m_grabacion->cobranza;
    a.nroPase = ++m_grabacion->pase;
    a.comprobDerivado = comprobDerivado;
    a.cuota = cuota;
    a.fAplicacion = Fecha;
    a.cuenta = cuenta;
    a.tipoAnalitica = tipoAnalitica;
    a.idAnalitica = idAnalitica;
    a.debeHaber = debeHaber;
    a.importe = Currency::DesdeCentavos(centavos);
    a.aplComprob = aplComprob;
    a.aplCuota = aplCuota;
    a.observaciones = observaciones;
    M().AltaAsiento(a);
    if (tipoAnalitica != TipoAnaliticaSocio)
        return;
    // What the server would now answer for the member's order lines and debts.
    TGrabacion &g = *m_grabacion;
    auto *mapa = cuenta == CuentaACobrarSocios   ? &g.ordenes
                 : cuenta == CuentaDeudaPrestamo ? &g.deudas
                                                 : nullptr;
    // Other accounts do not touch the caches.
    if (!mapa)
        return;
    const auto lista = mapa->find(idAnalitica);
    // A member without a cached list is left to the server; nothing is cached for it here.
    if (lista == mapa->end())
        return;
    std::vector<TItemAbierto> &v = *lista;
    // A debit raises the item's balance and a credit lowers it. For example, an order line open at
    // -50000 that takes a 50000 debit reaches 0 and is dropped; a debt of 30000 that takes a 10000
    // credit stays open at 20000.
    const qint64 importe = debeHaber == QLatin1Char('D') ? centavos : -centavos;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->aplComprob == aplComprob && it->aplCuota == aplCuota) {
            it->saldo += importe;
            if (it->saldo == 0)
                v.erase(it);
            return;
        }
    // A line that opens its own item.
    if (aplComprob == comprobDerivado && aplCuota == cuota && importe != 0) {
        // Inserted in the order Antes keeps, so later passes over the list still meet the oldest
        // item first.
        TItemAbierto nuevo{idAnalitica, cuenta, aplComprob, aplCuota, Fecha, importe};
        v.insert(std::upper_bound(v.begin(), v.end(), nuevo, Antes), nuevo);
    }
}

void TProcesadorCobranza::Grabar(bool verificar)
{
    // Posts the answer inside the caller's unit. It reads and filters the records, checks their
    // members exist, preloads open order lines and debts, reserves sequences, and finds who has
    // advance loads. Then it creates the collection voucher, writes the lines for each record, and
    // closes with the bank debit and the receivable credit.
    CMutual &m = M();
    TServicioCobranzas s(m);
    TipoAnaliticaSocio = m.Definicion(QStringLiteral("TANA_SOCIO"));
    CuentaCargaAnticipada = m.Definicion(QStringLiteral("CC_CARGANTCOB"));
    CuentaACobrarSocios = m.Definicion(QStringLiteral("CC_ACOBSOCIOS"));
    const QString cuentaBanco = m.Definicion(QStringLiteral("CC_CTACTEBANCO"));
    const QString letra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
    const QString sucursal = m.Sucursal();
    const QString observacionSocio =
        QStringLiteral("Cobranza ") + m.DescripcionAnalitica(m_tipoCanal, IdAnalitica);
    // Day 28 of the period's month, a day every month has: period 202402 gives 28 Feb 2024.
    const QDate fechaContable(Periodo.Anio(), Periodo.Mes(), 28);

    TGrabacion g;
    g.cuentaACobrarBanDep = m.Definicion(QStringLiteral("CC_ACOBBANDEP"));
    TDatosComprobante c;
    c.tipo = m.Definicion(QStringLiteral("TCOM_COBRANZA"));
    c.letra = letra;
    c.sucursal = sucursal;
    c.periodo = Periodo.Texto();
    c.fechaContable = fechaContable;
    c.fechaEmision = Fecha;
    c.tipoAnalitica = m_tipoCanal;
    c.idAnalitica = IdAnalitica;
    c.tipoAlta = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
    c.observaciones = Observaciones;
    // The answer is read whole before anything is posted: what its records need is then fetched
    // for all of them at once.
    std::vector<TRegistroCobranza> registros;
    size_t leidos = 0;
    // Builds the one error both comparison failures raise.
    auto cambio = [] {
        return EProcesadorCobranza(QStringLiteral("El archivo de cobranza cambió desde que se "
                                                  "cargó: vuelva a cargarlo antes de grabar"));
    };
    for (;;) {
        TRegistroCobranza r;
        if (!LeerRegistro(r))
            break;
        // The n-th record read must equal the n-th one loaded. A file that gained a record raises
        // at the extra one, and one that lost records is caught after the loop.
        if (verificar && (leidos >= m_cargados.size() || !(m_cargados[leidos] == r)))
            throw cambio();
        ++leidos;
        bool aplicar = true;
        // Records dropped by OnAplicarSocio or marked tcNoProcesar still count toward the
        // comparison, because leidos is advanced before they are filtered.
        if (OnAplicarSocio)
            OnAplicarSocio(r.idSocio, aplicar);
        if (aplicar && r.tipo != tcNoProcesar)
            registros.push_back(std::move(r));
    }
    if (verificar && leidos != m_cargados.size())
        throw cambio();
    // Nothing to post raises before any voucher exists.
    if (registros.empty())
        throw EProcesadorCobranza(QStringLiteral("No hay registros para grabar"));

    // socios keeps the members in file order without repeats; periodos holds the period of each
    // valid record date, as order lines are looked up per period.
    QStringList socios;
    QSet<QString> periodos;
    {
        QSet<QString> vistos;
        for (const auto &r : registros) {
            if (!vistos.contains(r.idSocio)) {
                vistos.insert(r.idSocio);
                socios << r.idSocio;
            }
            if (r.fecha.isValid())
                periodos.insert(TPeriodo(r.fecha).Texto());
        }
    }
    // One query covers all members. The first record, in file order, whose member is unknown
    // raises with its file line.
    const QSet<QString> existen = s.AnaliticasExistentes(TipoAnaliticaSocio, socios);
    for (const auto &r : registros)
        if (!existen.contains(r.idSocio))
            throw EProcesadorCobranza(
                QStringLiteral("No se encontraron los datos del socio con código %1 (línea %2 "
                               "del archivo)")
                    .arg(r.idSocio, QString::number(r.linea)));
    // Creates an entry, even an empty one, for every member. Linea then keeps them up to date, and
    // ImputarDeudas does not query the server for them.
    for (const QString &socio : std::as_const(socios)) {
        g.ordenes[socio];
        g.deudas[socio];
    }
    for (const QString &periodo : std::as_const(periodos)) {
        TFiltroItemsAbiertos f;
        f.tipoAnalitica = TipoAnaliticaSocio;
        f.ids = socios;
        f.cuenta = CuentaACobrarSocios;
        f.tipoAnaliticaComprob = m_tipoCanal;
        f.idAnaliticaComprob = IdAnalitica;
        f.periodo = periodo;
        // One query per period covers all members' open order lines of this channel.
        Repartir(g.ordenes, s.ItemsAbiertosDelCanal(f));
    }
    {
        TFiltroItemsAbiertos f;
        f.tipoAnalitica = TipoAnaliticaSocio;
        f.ids = socios;
        f.cuenta = CuentaDeudaPrestamo;
        f.periodo = Periodo.Texto();
        f.hastaPeriodo = true;
        // One query covers all members' open loan debts up to the end of the period.
        Repartir(g.deudas, s.ItemsAbiertos(f));
    }
    // The order lines and the debts the collected money will reach (oldest first, as
    // ImputarDeudas applies it) are numbered from a few bulk reads under their locks, not item by
    // item as each line is written. An item left out is still numbered right, one at a time.
    {
        // Mirrors ImputarDeudas to find which debts each member's collected money will reach. For
        // example, with 150.00 collected and debts of 100.00, 80.00 and 60.00, the walk goes 15000
        // → 5000 → -3000, so only the first two are reserved. All open order lines are reserved as
        // well.
        QHash<QString, qint64> cobrado;
        for (const auto &r : registros)
            if (r.tipo == tcTotal || r.tipo == tcParcial)
                cobrado[r.idSocio] += r.importeCobrado.Centavos();
        QList<QPair<QString, int>> items;
        for (const auto &[socio, abiertos] : g.ordenes.asKeyValueRange())
            for (const TItemAbierto &x : abiertos)
                items.append({x.aplComprob, x.aplCuota});
        for (const auto &[socio, abiertos] : g.deudas.asKeyValueRange()) {
            qint64 resto = cobrado.value(socio);
            for (const TItemAbierto &x : abiertos) {
                if (resto < 1)
                    break;
                if (x.saldo < 1)
                    continue;
                items.append({x.aplComprob, x.aplCuota});
                resto -= x.saldo;
            }
        }
        m.ReservarSecuenciasAplicacion(items);
    }
    // Lives until Grabar returns, spanning every line posted below.
    const TNucleo::TAsientosAgrupados agrupados(m);
    // Advance loads are few: one look at who has one spares two queries per record.
    {
        // One query lists every member with a balance in the advance-load account.
        // AplicarCargaAnticipada then skips everyone else without querying.
        TFiltroSaldos f;
        f.tipoAnalitica = TipoAnaliticaSocio;
        f.cuenta = CuentaCargaAnticipada;
        QSet<QString> conCarga;
        auto r = m.ConsultarSaldos(f);
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            conCarga.insert(Valor(x, QStringLiteral("id_analitica_1")));
        g.conCargaAnticipada = std::move(conCarga);
    }

    // Points m_grabacion at this stack frame's g only while Grabar runs, and resets it to null on
    // any exit, exceptions included, so it never outlives g.
    struct TLiberar
    {
        TGrabacion *&p;
        ~TLiberar() { p = nullptr; }
    } liberar{m_grabacion};
    m_grabacion = &g;

    // The voucher is created only after every check has passed. m_idComprobante exposes it to the
    // caller.
    g.cobranza = m.AltaComprobante(c);
    m_idComprobante = g.cobranza;
    // The rejected-collection voucher is created with the first rejection.
    g.datosRechazo = c;
    // The rejection voucher copies the collection's data but has its own type and origin type, and
    // it points back to the collection voucher.
    g.datosRechazo.tipo = m.Definicion(QStringLiteral("TCOM_COBRECH"));
    g.datosRechazo.tipoAlta = m.Definicion(QStringLiteral("TALTA_DERIVADO"));
    g.datosRechazo.comprobOrigen = g.cobranza;

    for (const TRegistroCobranza &r : registros) {
        const qint64 original = r.importeOriginal.Centavos();
        const qint64 cobrado = r.importeCobrado.Centavos();

        // The order line the record answers: the first of the member's open lines of the
        // channel with the record's date that is partly paid or of the ordered amount.
        QString aplComprob;
        int aplCuota = 0;
        if (r.fecha.isValid()) {
            for (const TItemAbierto &x : g.ordenes[r.idSocio]) {
                if (x.fecha != r.fecha)
                    continue;
                // A partial record takes the first open line of that date whatever its amount.
                // Other records need the line's balance to be minus the ordered amount: an order
                // of 1200.00 matches a balance of -120000. An invalid date matches nothing and
                // opens a new item.
                if (r.tipo == tcParcial || x.saldo == -original) {
                    aplComprob = x.aplComprob;
                    aplCuota = x.aplCuota;
                    break;
                }
            }
        }
        QString observacion;
        // The channel's description of the return code is used, or else "Cobranza " plus the
        // channel's description.
        if (!r.codigo.isEmpty())
            observacion = s.DescripcionCodigoRetorno(m_tipoCanal, IdAnalitica, r.codigo);
        if (observacion.isEmpty())
            observacion = observacionSocio;

        switch (r.tipo) {
        case tcTotal:
        case tcParcial: {
            // Money that exactly covers an advance load counts toward the bank debit, but not
            // toward the receivable credit or the debts.
            if (AplicarCargaAnticipada(r.idSocio, r.importeCobrado)) {
                g.cobrado += cobrado;
                break;
            }
            int cuota = 1;
            // Without a matching order line, the debit opens the member's next item on the
            // collection voucher: 1, then 2, and so on.
            if (aplComprob.isEmpty()) {
                aplComprob = g.cobranza;
                aplCuota = cuota = ++g.cuotasCobranza[r.idSocio];
            }
            Linea(CuentaACobrarSocios, TipoAnaliticaSocio, r.idSocio, QLatin1Char('D'), cobrado,
                  aplComprob, aplCuota, cuota, g.cobranza, observacion);
            // The same amount then pays the member's loan debts.
            ImputarDeudas(r.idSocio, r.importeCobrado);
            g.aplicado += cobrado;
            g.cobrado += cobrado;
            break;
        }
        case tcRechazada: {
            // The rejection voucher is created with the first rejection only, and takes the
            // collection voucher's number as its external number.
            if (g.rechazo.isEmpty()) {
                g.datosRechazo.numeroExterno = m.NumeroComprobante(g.cobranza);
                g.rechazo = m.AltaComprobante(g.datosRechazo);
            }
            int cuota = 1;
            if (aplComprob.isEmpty()) {
                aplComprob = g.rechazo;
                aplCuota = cuota = ++g.cuotasRechazo[r.idSocio];
            }
            // A debit of the ordered amount offsets the order line's credit. Rejections bring no
            // money, so they stay out of cobrado.
            Linea(CuentaACobrarSocios, TipoAnaliticaSocio, r.idSocio, QLatin1Char('D'), original,
                  aplComprob, aplCuota, cuota, g.rechazo, observacion);
            g.rechazado += original;
            break;
        }
        case tcDescuentos:
            // A discount record debits the bank and credits the account named in its code for the
            // member. It stays out of the totals, so the closing lines below leave it out.
            Linea(cuentaBanco, m_tipoCanal, IdAnalitica, QLatin1Char('D'), cobrado, g.cobranza, 1,
                  1, g.cobranza, Observaciones);
            Linea(r.codigo, TipoAnaliticaSocio, r.idSocio, QLatin1Char('H'), cobrado, g.cobranza, 1,
                  1, g.cobranza, Observaciones);
            break;
        case tcNoProcesar:
            break;
        }
    }
    // For example, with 1000.00 received, of which 200.00 went to an advance load, and 300.00
    // rejected, the bank is debited 1000.00 and the channel's receivable is credited 800.00 +
    // 300.00 = 1100.00.
    if (g.cobrado != 0)
        Linea(cuentaBanco, m_tipoCanal, IdAnalitica, QLatin1Char('D'), g.cobrado, g.cobranza, 1, 1,
              g.cobranza, Observaciones);
    if (g.aplicado + g.rechazado != 0)
        Linea(g.cuentaACobrarBanDep, m_tipoCanal, IdAnalitica, QLatin1Char('H'),
              g.aplicado + g.rechazado, g.cobranza, 1, 1, g.cobranza, Observaciones);
    if (!g.rechazo.isEmpty())
        m.ActualizarImporteComprobante(g.rechazo, Currency::DesdeCentavos(g.rechazado));
}

PRecSet TProcesadorCobranza::BuscarCuotasOrden(const QString &idSocio, const QDate &fecha)
{
    // Queries the member's receivable balances from this channel's vouchers in the period of the
    // given date. Each setting falls back to the definitions when no posting has set it yet, so
    // this also works outside a posting.
    CMutual &m = M();
    TFiltroSaldos f;
    f.tipoAnalitica = TipoAnaliticaSocio.isEmpty() ? m.Definicion(QStringLiteral("TANA_SOCIO"))
                                                   : TipoAnaliticaSocio;
    f.idAnalitica = idSocio;
    f.tipoAnaliticaComprob = m_tipoCanal.isEmpty() ? ObtenerTipoAnalitica() : m_tipoCanal;
    f.idAnaliticaComprob = IdAnalitica;
    f.cuenta = CuentaACobrarSocios.isEmpty() ? m.Definicion(QStringLiteral("CC_ACOBSOCIOS"))
                                             : CuentaACobrarSocios;
    f.periodo = TPeriodo(fecha).Texto();
    return m.ConsultarSaldos(f);
}

bool TProcesadorCobranza::AplicarCargaAnticipada(const QString &idSocio, Currency importe)
{
    // Finds an advance-load item whose balance equals the collected amount exactly. It looks first
    // among the loads paired with this channel's receivable for the member, then among any of the
    // member's loads. When one is found, it credits that item for the amount and answers true. For
    // example, with 250.00 collected and loads of 100.00 and 250.00, the second one is taken.
    if (!m_grabacion)
        throw EProcesadorCobranza(QStringLiteral("No hay una cobranza en grabación"));
    TGrabacion &g = *m_grabacion;
    // A member outside the preloaded set is skipped without queries; without a preloaded set,
    // every member is searched.
    if (g.conCargaAnticipada && !g.conCargaAnticipada->contains(idSocio))
        return false;
    CMutual &m = M();
    const qint64 centavos = importe.Centavos();
    QString aplComprob, aplCuota;
    qint64 saldo = 0;
    auto buscar = [&](const QString &comprob, const QString &cuota) {
        TFiltroSaldos f;
        f.tipoAnalitica = TipoAnaliticaSocio;
        f.idAnalitica = idSocio;
        f.cuenta = CuentaCargaAnticipada;
        f.aplComprob = comprob;
        f.aplCuota = cuota;
        auto r = m.ConsultarSaldos(f);
        for (const cRecSet *x = r.get(); x; x = x->Siguiente())
            if (CentavosDe(x, QStringLiteral("saldo")) == centavos) {
                aplComprob = Valor(x, QStringLiteral("apl_comprob"));
                aplCuota = Valor(x, QStringLiteral("apl_cuota"));
                saldo = centavos;
                return true;
            }
        return false;
    };
    // First the loads paired with this channel's receivable, then any load of the member.
    TFiltroSaldos canal;
    canal.tipoAnalitica = m_tipoCanal;
    canal.idAnalitica = IdAnalitica;
    canal.tipoAnaliticaComprob = TipoAnaliticaSocio;
    canal.idAnaliticaComprob = idSocio;
    canal.cuenta = g.cuentaACobrarBanDep;
    bool hallada = false;
    auto pares = m.ConsultarSaldos(canal);
    for (const cRecSet *x = pares.get(); x && !hallada; x = x->Siguiente())
        hallada =
            buscar(Valor(x, QStringLiteral("apl_comprob")), Valor(x, QStringLiteral("apl_cuota")));
    if (!hallada)
        hallada = buscar(QString(), QString());
    if (!hallada)
        return false;
    Linea(CuentaCargaAnticipada, TipoAnaliticaSocio, idSocio, QLatin1Char('H'), saldo, aplComprob,
          aplCuota.toInt(), 1, g.cobranza, Observaciones);
    return true;
}

void TProcesadorCobranza::ImputarDeudas(const QString &idSocio, Currency importe)
{
    // Pays the member's loan debts oldest first and puts what is left over into a credit on the
    // collection voucher. A member not preloaded is read with one query, and that list is kept for
    // any later record of the same member.
    if (!m_grabacion)
        throw EProcesadorCobranza(QStringLiteral("No hay una cobranza en grabación"));
    TGrabacion &g = *m_grabacion;
    if (!g.deudas.contains(idSocio)) {
        TFiltroItemsAbiertos f;
        f.tipoAnalitica = TipoAnaliticaSocio;
        f.ids = QStringList{idSocio};
        f.cuenta = CuentaDeudaPrestamo;
        f.periodo = Periodo.Texto();
        f.hastaPeriodo = true;
        g.deudas[idSocio] = Servicio().ItemsAbiertos(f);
    }
    // Oldest first; the lines written change the list, so what to apply is decided first.
    struct TAplicacion
    {
        TItemAbierto item;
        qint64 importe;
    };
    std::vector<TAplicacion> aplicaciones;
    // For example, 150.00 against debts of 100.00 and 80.00 gives credits of 100.00 and 50.00 with
    // nothing left. With 200.00, the credits are 100.00 and 80.00, and 20.00 becomes a credit.
    qint64 resto = importe.Centavos();
    for (const TItemAbierto &x : g.deudas[idSocio]) {
        if (resto < 1)
            break;
        // Items with a zero or negative balance, such as an earlier credit, take no money.
        if (x.saldo < 1)
            continue;
        const qint64 aplicado = std::min(x.saldo, resto);
        aplicaciones.push_back({x, aplicado});
        resto -= aplicado;
    }
    for (const TAplicacion &a : aplicaciones)
        Linea(a.item.cuenta, TipoAnaliticaSocio, idSocio, QLatin1Char('H'), a.importe,
              a.item.aplComprob, a.item.aplCuota, 1, g.cobranza, Observaciones);
    if (resto >= 1) {
        // Numbered per member, so a second credit for the same member opens item 2 instead of
        // reusing item 1. Linea then caches the new item.
        const int n = ++g.saldosAFavor[idSocio];
        Linea(CuentaDeudaPrestamo, TipoAnaliticaSocio, idSocio, QLatin1Char('H'), resto, g.cobranza,
              n, n, g.cobranza, QStringLiteral("Saldo a favor"));
    }
}

// ---- orders ----

void TProcesadorCobranza::AnularOrdenCobranza(const QString &idComprob)
{
    CMutual &m = M();
    // Annuls in a unit of its own.
    m.EjecutarEnTransaccion([&] { Servicio().AnularOrdenGenerada(idComprob); });
}

QList<TComandoProcesadorCobranza> TProcesadorCobranza::ObtenerComandos()
{
    // The one command every processor offers here; its first parameter is the order voucher's id.
    return {{ComandoListadoControl, QStringLiteral("Imprimir listado de control"),
             QStringLiteral("Imprimir listado de control de envío")}};
}

void TProcesadorCobranza::EjecutarComando(const TComandoProcesadorCobranza &comando,
                                          const QStringList &parametros)
{
    // Any other command id raises, and so does a call without the voucher id.
    if (comando.Id != ComandoListadoControl)
        throw EProcesadorCobranza(
            QStringLiteral("El procesador de cobranza no tiene el comando %1").arg(comando.Id));
    if (parametros.isEmpty())
        throw EProcesadorCobranza(QStringLiteral("No se indicó la orden de cobranza"));
    ImprimirListadoControlEnvio(parametros.first());
}

void TProcesadorCobranza::RegistrarListadoControlEnvio(TListadoControlEnvio listado)
{
    std::lock_guard<std::mutex> cerrojo(g_mutexListado);
    // Replaces the printer every processor in the process uses.
    g_listadoControlEnvio = std::move(listado);
}

void TProcesadorCobranza::ImprimirListadoControlEnvio(const QString &idComprob)
{
    TListadoControlEnvio listado;
    {
        std::lock_guard<std::mutex> cerrojo(g_mutexListado);
        // Copied under the lock and called outside it, so a slow print does not hold the lock, and
        // a registration made meanwhile does not change the printer in use.
        listado = g_listadoControlEnvio;
    }
    if (!listado)
        throw EProcesadorCobranza(
            QStringLiteral("El listado de control de envío no está disponible"));
    CMutual &m = M();
    // Asks the channel type from ObtenerTipoAnalitica when no order or posting has set it yet.
    const QString tipo = m_tipoCanal.isEmpty() ? ObtenerTipoAnalitica() : m_tipoCanal;
    try {
        // Standard exceptions become processor errors with their message; other exceptions pass
        // unchanged.
        listado(m, IdAnalitica, tipo, idComprob);
    } catch (const std::exception &e) {
        throw EProcesadorCobranza(MensajeDe(e));
    }
}

// ---- the registry ----

namespace {

// The voucher drop annuls a collection order through the processor its channel names.
class TAnulacionPorProcesador : public IAnulacionOrdenesCobranza
{
public:
    // An unknown processor name becomes a voucher-drop error; otherwise the order is annulled
    // through that processor and the answer is true.
    bool AnularOrden(CMutual &mutual, const QString &procesador, const QString &idComprob) override
    {
        std::unique_ptr<TProcesadorCobranza> p;
        try {
            p = TProcesadorCobranzaFactory::CrearProcesador(procesador);
        } catch (const EProcesadorCobranzaFactory &e) {
            throw EMutualBajaComprobanteError(e.Mensaje());
        }
        p->AsignarMutual(&mutual);
        p->AnularOrdenCobranza(idComprob);
        return true;
    }
};

struct TRegistroFabricas
{
    std::mutex mutex;
    std::map<QString, std::shared_ptr<TProcesadorCobranzaFactory>> fabricas;
};

// Each registry entry point calls this, so the first call installs the annulment hook and the
// debit update and registers the five built-in processors before any lookup. call_once makes other
// threads wait for that setup, and a later Registrar under one of these names replaces the
// built-in.
TRegistroFabricas &Registro()
{
    static TRegistroFabricas registro;
    static std::once_flag inicial;
    std::call_once(inicial, [] {
        static TAnulacionPorProcesador anulacion;
        IAnulacionOrdenesCobranza::Instalar(&anulacion);
        // A member saved with another bank key or document: the Galicia processor decides
        // which debit registrations stop being valid.
        TServicioSocios::InstalarActualizacionAltasDebito(
            [](CMutual &mutual, const cSocio &anterior, const cSocio &nuevo) {
                // A fresh Galicia processor, on the saving connection, for each member saved.
                TProcesadorCobranzaBancoGalicia galicia;
                galicia.AsignarMutual(&mutual);
                galicia.ActualizarAltasDebito(anterior, nuevo);
            });
        registro.fabricas[PROCESADOR_COBRANZA_GALICIA] =
            std::make_shared<TFabricaProcesadorCobranza<TProcesadorCobranzaBancoGalicia>>();
        registro.fabricas[PROCESADOR_COBRANZA_CREDICOOP] =
            std::make_shared<TFabricaProcesadorCobranza<TProcesadorCobranzaBancoCredicoop>>();
        registro.fabricas[PROCESADOR_COBRANZA_GOBIERNO_CIUDAD] =
            std::make_shared<TFabricaProcesadorCobranza<TProcesadorCobranzaGobiernoCiudad>>();
        registro.fabricas[PROCESADOR_COBRANZA_HOSPITAL_GARRAHAN] =
            std::make_shared<TFabricaProcesadorCobranza<TProcesadorCobranzaHospitalGarrahan>>();
        registro.fabricas[PROCESADOR_COBRANZA_LEGISLATURA] =
            std::make_shared<TFabricaProcesadorCobranza<TProcesadorCobranzaLegislatura>>();
    });
    return registro;
}

} // namespace

TProcesadorCobranzaFactory::~TProcesadorCobranzaFactory() = default;

std::unique_ptr<TProcesadorCobranza> TProcesadorCobranzaFactory::CrearInstancia() const
{
    // The base factory makes nothing; CrearProcesador treats that the same as a missing name.
    return nullptr;
}

void TProcesadorCobranzaFactory::Registrar(const QString &nombre,
                                           std::unique_ptr<TProcesadorCobranzaFactory> fabrica)
{
    auto &r = Registro();
    std::lock_guard<std::mutex> cerrojo(r.mutex);
    // The unique pointer becomes a shared one, and an existing factory under the same name is
    // replaced.
    r.fabricas[nombre] = std::move(fabrica);
}

void TProcesadorCobranzaFactory::Desregistrar(const QString &nombre)
{
    auto &r = Registro();
    std::lock_guard<std::mutex> cerrojo(r.mutex);
    r.fabricas.erase(nombre);
}

std::unique_ptr<TProcesadorCobranza>
TProcesadorCobranzaFactory::CrearProcesador(const QString &nombre)
{
    // The factory is copied out under the lock, so the processor is built outside it, and an
    // unregister made meanwhile does not destroy the factory being used.
    std::shared_ptr<TProcesadorCobranzaFactory> fabrica;
    {
        auto &r = Registro();
        std::lock_guard<std::mutex> cerrojo(r.mutex);
        const auto it = r.fabricas.find(nombre);
        if (it != r.fabricas.end())
            fabrica = it->second;
    }
    std::unique_ptr<TProcesadorCobranza> p = fabrica ? fabrica->CrearInstancia() : nullptr;
    if (!p)
        throw EProcesadorCobranzaFactory(
            QStringLiteral("No se encuentra la factory del procesador de cobranza ") + nombre);
    return p;
}

QStringList TProcesadorCobranzaFactory::Nombres()
{
    auto &r = Registro();
    std::lock_guard<std::mutex> cerrojo(r.mutex);
    QStringList nombres;
    // Names come in the map's key order.
    for (const auto &[nombre, fabrica] : r.fabricas)
        nombres << nombre;
    return nombres;
}

void RegistrarProcesadoresCobranza()
{
    // Runs the one-time setup; calling it again does nothing more.
    Registro();
}

QString TProcesadorCobranza::RutaArchivoRecepcion(const QString &titulo,
                                                  const QString &textoCancelado)
{
    // Builds the answer file's path from the channel's row. Without OnBuscarArchivo, the row must
    // name a file. With the handler, the user may change the path, and a refusal raises with
    // textoCancelado. The chosen folder and file are stored back in the channel's row.
    const QString tipoCanal = ObtenerTipoAnalitica();
    auto canal = M().ObtenerAnalitica(tipoCanal, IdAnalitica);
    if (!canal)
        throw EProcesadorCobranza(
            QStringLiteral("No se pudo obtener información sobre la analítica de cobro"));
    const QString nombre = Valor(canal.get(), QStringLiteral("nom_arch_recepcion"));
    QString archivo = TInterfazArchivoPlano::UnirRuta(
        Valor(canal.get(), QStringLiteral("path_recepcion")), nombre);
    if (!OnBuscarArchivo) {
        if (nombre.isEmpty())
            throw EProcesadorCobranza(
                QStringLiteral("No se indicó en la tabla un nombre de archivo para la recepción"));
        return archivo;
    }
    if (!OnBuscarArchivo(archivo, QStringLiteral("*.*"), titulo,
                         QStringLiteral("Todos los archivos (*.*)")))
        throw EProcesadorCobranza(textoCancelado);
    const TRutaSeparada r = SepararRuta(archivo);
    Servicio().GuardarArchivoRecepcion(tipoCanal, IdAnalitica, r.Archivo, r.Carpeta);
    return archivo;
}
