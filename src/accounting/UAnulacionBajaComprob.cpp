/*
 * Drops a voucher, lists the vouchers that can be dropped, and finds the vouchers that block a
 * drop, all over the CMutual m. Preparar reads the origin and derived kinds and clears the
 * per-period state cache; it must run before Borrable or Confirmar, which compare against
 * m_origen. Buscar streams rows to a callback with optional cancellation; TWorkerThread runs it on
 * its own std::thread. Verificar applies the dependency checks in a fixed order. Confirmar locks
 * the voucher, repeats the droppable test and Verificar inside one transaction, and only then
 * drops.
 */
#include "accounting/UAnulacionBajaComprob.h"

namespace {
// Period state texts. EstadoPeriodo returns them, Buscar stores them in each row, and Borrable
// compares against Abierto.
const QString Abierto = QStringLiteral("ABIERTO");
const QString Cerrado = QStringLiteral("CERRADO");
const QString NoExiste = QStringLiteral("NO EXISTE");

// Ends the drop's unit without keeping anything: the drop declined.
struct TBajaDeclinada
{
};
} // namespace

// Clearing m_estados means period states are read again after each Preparar. Otherwise they are
// cached for the object's life.
void TAnulacionBajaComprob::Preparar()
{
    m_origen = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
    m_derivado = m.Definicion(QStringLiteral("TALTA_DERIVADO"));
    m_estados.clear();
}

// The first entry's key is Cualquiera(). Types whose tipo_baja differs from the TBAJA_NO
// definition follow, labelled "[abbreviation] description", for example "[FC] Factura", or the
// bare description when there is no abbreviation.
QList<QPair<QString, QString>> TAnulacionBajaComprob::ListarTiposComprobanteBaja()
{
    QList<QPair<QString, QString>> tipos{{Cualquiera(), QStringLiteral("[Cualquier tipo]")}};
    auto r = m.Consultar(QStringLiteral("select * from tipo_comprob where tipo_baja <> %1 order "
                                        "by descripcion")
                             .arg(TNucleo::Q(m.Definicion(QStringLiteral("TBAJA_NO")))));
    for (const cRecSet *f = r.get(); f; f = f->Siguiente()) {
        const QString abrev = Valor(f, QStringLiteral("abreviatura"));
        const QString desc = Valor(f, QStringLiteral("descripcion"));
        tipos.append(
            {Valor(f, QStringLiteral("id_tipo_comprob")),
             abrev.isEmpty() ? desc : QLatin1Char('[') + abrev + QStringLiteral("] ") + desc});
    }
    return tipos;
}

// Looks up each accounting period once and caches its state. Any result other than open or closed
// maps to "NO EXISTE".
QString TAnulacionBajaComprob::EstadoPeriodo(const QString &fechaContable)
{
    const QString periodo = m.PeriodoDeFecha(fechaContable);
    auto i = m_estados.constFind(periodo);
    if (i != m_estados.constEnd())
        return *i;
    QString estado;
    switch (m.EstadoPeriodo(periodo)) {
    case TNucleo::PeriodoAbierto:
        estado = Abierto;
        break;
    case TNucleo::PeriodoCerrado:
        estado = Cerrado;
        break;
    default:
        estado = NoExiste;
    }
    return m_estados[periodo] = estado;
}

// An empty voucher number is passed as -1 so TextoNumeroComprobante receives no number instead of
// 0.
TComprobanteBaja TAnulacionBajaComprob::Fila(const cRecSet *r)
{
    auto v = [r](const char *c) { return Valor(r, QLatin1String(c)); };
    TComprobanteBaja c;
    c.id = v("id_comprob");
    const QString numero = v("nro_comprob");
    c.numero =
        m.TextoNumeroComprobante(v("id_tipo_comprob"), v("letra_comprob"), -1,
                                 numero.isEmpty() ? -1 : numero.toLongLong(), v("nro_sucursal"));
    c.fechaEmision = v("fecha_emision");
    c.observaciones = v("observaciones");
    c.tipoAnalitica = v("id_tipo_analitica");
    c.idAnalitica = v("id_analitica");
    c.tipoAlta = v("tipo_alta");
    return c;
}

int TAnulacionBajaComprob::Buscar(const QString &tipo, bool todos,
                                  const std::function<void(const TComprobanteBaja &)> &alFila,
                                  const std::atomic<bool> *cancelado)
{
    const QString t = tipo == Cualquiera() ? QString() : tipo;
    auto r = todos ? m.ListarComprobantesBaja(t) : m.ListarComprobantesPeriodosAbiertos(t);
    int n = 0;
    for (const cRecSet *f = r.get(); f; f = f->Siguiente()) {
        if (cancelado && *cancelado)
            break;
        TComprobanteBaja c = Fila(f);
        c.estadoPeriodo =
            todos ? EstadoPeriodo(Valor(f, QStringLiteral("fecha_contable"))) : Abierto;
        if (alFila)
            alFila(c);
        ++n;
    }
    return n;
}

bool TAnulacionBajaComprob::Borrable(const TComprobanteBaja &c) const
{
    return c.tipoAlta == m_origen && c.estadoPeriodo == Abierto;
}

// The checks run in order, and the first one that returns a record set decides the result, its
// legend and its list; a null record set counts as nothing found. Purges come next and only build
// a message listing each purge id wrapped in spaces. If nothing blocks, the result stays Permitida
// and the list names the derived vouchers, other than the voucher itself, that will go with it.
TVerificacionBaja TAnulacionBajaComprob::Verificar(const QString &id)
{
    TVerificacionBaja v;
    auto listar = [&](PRecSet r, TVerificacionBaja::Resultado resultado, const QString &leyenda) {
        if (!r)
            return false;
        v.resultado = resultado;
        v.leyenda = leyenda;
        for (const cRecSet *f = r.get(); f; f = f->Siguiente())
            v.lista.append(Fila(f));
        return true;
    };
    const QString antes = QStringLiteral("Comprobantes que deben borrarse antes");
    if (listar(m.ComprobantesQueAplican(id), TVerificacionBaja::Resultado::DebenBorrarseAntes,
               antes) ||
        listar(m.ComprobantesPosteriores(id), TVerificacionBaja::Resultado::DebenBorrarseAntes,
               antes) ||
        listar(m.DerivadosAplicados(id), TVerificacionBaja::Resultado::DerivadosNoOriginados,
               QStringLiteral("Comprobantes derivados no originados en este comprobante")))
        return v;
    if (auto d = m.DepuracionesDeComprobante(id)) {
        v.resultado = TVerificacionBaja::Resultado::Depuraciones;
        v.mensaje = QStringLiteral(
            "Para eliminar este comprobante, deben restaurarse las siguientes depuraciones:");
        for (const cRecSet *f = d.get(); f; f = f->Siguiente())
            v.mensaje +=
                QLatin1Char(' ') + Valor(f, QStringLiteral("id_depuracion")) + QLatin1Char(' ');
        return v;
    }
    auto derivados = m.ComprobantesDerivados(id);
    for (const cRecSet *f = derivados.get(); f; f = f->Siguiente())
        if (Valor(f, QStringLiteral("id_comprob")) != id)
            v.lista.append(Fila(f));
    if (!v.lista.isEmpty())
        v.leyenda = QStringLiteral("Comprobantes derivados que se eliminarán");
    return v;
}

// TBajaDeclinada is thrown to leave the transaction's unit and becomes a false return.
// EAnulacionBajaComprob and any other exception propagate to the caller.
bool TAnulacionBajaComprob::Confirmar(const QString &id)
{
    try {
        m.EjecutarEnTransaccion([&] {
            // The voucher's row is held from here to the end: the checks and the drop see the
            // same ledger.
            if (m.BloquearComprobanteVigente(id).isEmpty())
                throw TBajaDeclinada();
            // Read after the lock, so the droppable test and the checks see the row as it stands
            // now.
            auto fila = m.BuscarComprobanteVigente(id);
            TComprobanteBaja c = Fila(fila.get());
            c.estadoPeriodo = EstadoPeriodo(Valor(fila.get(), QStringLiteral("fecha_contable")));
            if (!Borrable(c))
                throw EAnulacionBajaComprob(
                    QStringLiteral("Solo se da de baja un comprobante de origen de un período "
                                   "abierto"));
            const TVerificacionBaja v = Verificar(id);
            if (v.resultado == TVerificacionBaja::Resultado::Depuraciones)
                throw EAnulacionBajaComprob(v.mensaje);
            if (v.resultado != TVerificacionBaja::Resultado::Permitida) {
                QStringList numeros;
                for (const TComprobanteBaja &d : v.lista)
                    numeros << d.numero;
                throw EAnulacionBajaComprob(v.leyenda + QStringLiteral(": ") +
                                            numeros.join(QStringLiteral(", ")));
            }
            // A false return from the drop is also reported as declined rather than as an error.
            if (!m.BajaComprobante(id))
                throw TBajaDeclinada();
        });
    } catch (const TBajaDeclinada &) {
        return false;
    }
    return true;
}

// ---- the search worker ----

TAnulacionBajaComprob::TWorkerThread::~TWorkerThread()
{
    // Raising the flag makes a running Buscar stop at its next row. Joining before destruction
    // keeps the thread from using m_unidad or the members after they are gone.
    m_terminado = true;
    if (m_hilo.joinable())
        m_hilo.join();
}

void TAnulacionBajaComprob::TWorkerThread::Iniciar()
{
    // Any exception is stored in m_falla rather than escaping the thread, which would call
    // std::terminate. AlTerminar runs on the worker thread after success and failure alike.
    m_hilo = std::thread([this] {
        try {
            m_filas = m_unidad.Buscar(m_tipo, m_todos, AlFila, &m_terminado);
        } catch (...) {
            m_falla = std::current_exception();
        }
        if (AlTerminar)
            AlTerminar();
    });
}

// Joining only when joinable makes a second call, or a call before Iniciar, a no-op.
void TAnulacionBajaComprob::TWorkerThread::Esperar()
{
    if (m_hilo.joinable())
        m_hilo.join();
}
