/*
 * Holds the state of the collection entry screen: the period, the channels, the generated
 * collections, and the rows of one answer, either loaded from files by a channel's processor or
 * typed in. Cargar builds the processor for the chosen channel, wires its callbacks through
 * Configurar and lets it read; each record read becomes a TFilaCobranza with its member looked up.
 * Grabar posts either the typed rows through a manual processor or the loaded answer through the
 * same processor. That processor is configured again and, while posting, reuses the files the load
 * chose and asks per member whether its row is marked. After posting, everything except the chosen
 * channel is reset.
 */
#include "collections/UIngresoCobranza.h"

#include "collections/UServicioCobranzas.h"
#include "core/uFunciones.h"
#include "members/UServicioSocios.h"
#include "platform/UDialogos.h"

const QString TIngresoCobranza::Titulo = QStringLiteral("Cobranzas");

namespace {

QDate FechaDe(const cRecSet *r, const QString &columna)
{
    const QString t = Valor(r, columna);
    // An empty column gives a null date instead of being parsed.
    return t.isEmpty() ? QDate() : CadenaAFecha(t);
}

// A proposed folder or path written on Windows may end with its separator.
QString SinSeparadorFinal(QString ruta)
{
    // Only a trailing backslash is removed; other separators are kept.
    if (ruta.endsWith(QLatin1Char('\\')))
        ruta.chop(1);
    return ruta;
}

} // namespace

QString TFilaCobranza::Resultado() const
{
    // tcTotal, tcParcial and tcRechazada have labels; any other type shows an empty result.
    switch (tipo) {
    case tcTotal:
        return QStringLiteral("TOTAL");
    case tcParcial:
        return QStringLiteral("PARCIAL");
    case tcRechazada:
        return QStringLiteral("RECHAZADA");
    default:
        return QString();
    }
}

QStringList TFilaCobranza::SubItems() const
{
    const QString aplica = aplicar ? QStringLiteral("SI") : QStringLiteral("NO");
    // Both branches give eight columns. An unknown member shows only the notice, the apply flag
    // and the result.
    if (!encontrado)
        return {QString(), QString(),  QString(),
                QString(), QString(),  QStringLiteral("No se encuentra el socio"),
                aplica,    Resultado()};
    // Amounts are shown with two decimals.
    return {nombre,           dependencia,   medio,  esperado.Texto(2),
            cobrado.Texto(2), observaciones, aplica, Resultado()};
}

TIngresoCobranza::TIngresoCobranza(CMutual &mutual) : m(mutual) {}
TIngresoCobranza::~TIngresoCobranza() = default;

void TIngresoCobranza::Preparar(const QDate &hoy)
{
    // The period starts from today but is not valid until CambiarPeriodo accepts one; until then
    // nothing can be loaded or posted.
    m_periodo = TPeriodo(hoy);
    m_periodoValido = false;
    m_medios.clear();
    m_cobranzas.clear();
    Reiniciar();
}

void TIngresoCobranza::Reiniciar()
{
    m_filas.clear();
    m_manual = false;
    m_procesador.reset();
    m_archivos.clear();
    m_medio = -1;
}

QString TIngresoCobranza::CambiarPeriodo(const QString &periodo)
{
    // Only an open period is taken. Any state other than closed is reported as a missing period.
    switch (m.EstadoPeriodo(periodo)) {
    case TNucleo::PeriodoAbierto:
        m_periodo.AsignarTexto(periodo);
        m_periodoValido = true;
        return QString();
    case TNucleo::PeriodoCerrado:
        return QStringLiteral("El período indicado está cerrado");
    default:
        return QStringLiteral("El periodo indicado no existe");
    }
}

void TIngresoCobranza::CargarMedios()
{
    m_medios.clear();
    m_medios = LeerMediosCobranza(m);
}

void TIngresoCobranza::CargarCobranzasGeneradas()
{
    m_cobranzas.clear();
    auto r = TServicioOrdenesCobranza(m).ListarCobranzasGeneradas(m_periodo.Texto());
    int n = 0;
    for (const cRecSet *x = r.get(); x; x = x->Siguiente())
        m_cobranzas << TCobranzaGenerada{QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0')),
                                         Valor(x, QStringLiteral("observaciones")),
                                         FechaDe(x, QStringLiteral("fecha_emision")),
                                         FechaDe(x, QStringLiteral("fecha_contable")),
                                         Valor(x, QStringLiteral("id_comprob")),
                                         Valor(x, QStringLiteral("id_tipo_analitica")),
                                         Valor(x, QStringLiteral("id_analitica"))};
}

// ---- what may be done ----

bool TIngresoCobranza::CargaPendiente() const
{
    // A load is pending when the processor has finished loading and has not yet posted.
    return m_procesador && m_procesador->Estado() == TProcesadorCobranza::EstadoCargado;
}

bool TIngresoCobranza::PuedeCargar() const
{
    return m_periodoValido && m_medio >= 0 && m_medio < m_medios.size();
}

bool TIngresoCobranza::PuedeGrabar() const
{
    // Posting needs a valid period and either typed rows or a pending load.
    return m_periodoValido && ((m_manual && !m_filas.empty()) || CargaPendiente());
}

bool TIngresoCobranza::MediosHabilitados() const
{
    // Channels are locked while typing, or while a loaded answer waits to be posted.
    return m_periodoValido && !m_manual && !CargaPendiente();
}

bool TIngresoCobranza::PuedeIngresarManual() const
{
    // Typing needs a chosen channel and either no processor or one that has finished.
    return m_medio >= 0 && m_medio < m_medios.size() &&
           (!m_procesador || m_procesador->Estado() == TProcesadorCobranza::EstadoTerminado);
}

// ---- loading ----

void TIngresoCobranza::Configurar(TProcesadorCobranza &p, const TAvanceCobranza &avance)
{
    // value() yields a default channel when m_medio is out of range.
    const TMedioCobro canal = m_medios.value(m_medio);
    p.AsignarMutual(&m);
    p.Fecha = m.FechaSistema();
    p.Observaciones = canal.descripcion;
    p.IdAnalitica = canal.idAnalitica;
    TProcesadorCobranza *proc = &p;
    p.OnBuscarArchivo = [proc](QString &archivo, const QString &mascara, const QString &titulo,
                               const QString &filtro) {
        // Posting reads again what the load chose.
        if (proc->Estado() == TProcesadorCobranza::EstadoGrabando)
            return true;
        const QString elegido = Dialogos::AbrirArchivo(titulo, SinSeparadorFinal(archivo),
                                                       FiltroArchivos(filtro, mascara));
        // Cancelling the dialog returns false to the processor.
        if (elegido.isEmpty())
            return false;
        archivo = elegido;
        return true;
    };
    p.OnBuscarArchivos = [this, proc](QStringList &archivos, const QString &mascara,
                                      const QString &titulo, const QString &filtro) {
        // When posting, the files the load chose are returned without a dialog, so posting reads
        // the same files.
        if (proc->Estado() == TProcesadorCobranza::EstadoGrabando) {
            archivos = m_archivos;
            return true;
        }
        // A single proposed path is used as the starting folder; with none or several, the dialog
        // starts with no folder.
        const QString carpeta =
            archivos.size() == 1 ? SinSeparadorFinal(archivos.first()) : QString();
        const QStringList elegidos =
            Dialogos::AbrirArchivos(titulo, carpeta, FiltroArchivos(filtro, mascara));
        if (elegidos.isEmpty())
            return false;
        archivos = elegidos;
        m_archivos = elegidos;
        return true;
    };
    // Reset here, so the range is reported once per configuration, at the first record, when the
    // processor can give the file size.
    m_informado = false;
    auto progreso = [this, proc, avance](const QString &idSocio) {
        if (!m_informado && avance.alRango) {
            m_informado = true;
            avance.alRango(0, proc->TamanoArchivo());
        }
        if (avance.alProgreso)
            avance.alProgreso(proc->PosicionArchivo(),
                              QStringLiteral("Procesando socio %1").arg(idSocio));
    };
    p.OnRegistroLeido = [this, progreso, proc, avance](const QString &idSocio,
                                                       const QString &tipoAnalitica,
                                                       TTipoCobranza tipo, Currency cobrado,
                                                       Currency original, const QString &codigo) {
        // Cancellation is honoured only while loading; during posting the cancel flag is ignored.
        if (avance.Cancelado() && proc->Estado() != TProcesadorCobranza::EstadoGrabando)
            throw ECargaCancelada(QStringLiteral("Carga cancelada"));
        progreso(idSocio);
        TFilaCobranza f;
        f.idSocio = idSocio;
        f.tipo = tipo;
        f.encontrado = false;
        // A failed lookup is shown to the user, and the row stays as not found; the load goes on.
        try {
            auto socio = TServicioSocios(m).BuscarSocio(idSocio);
            if (socio) {
                f.encontrado = true;
                f.nombre = Valor(socio.get(), QStringLiteral("descripcion"));
                f.dependencia = Valor(socio.get(), QStringLiteral("iddependencia"));
                f.medio = tipoAnalitica;
                f.esperado = original;
                f.cobrado = cobrado;
                f.observaciones = TServicioCobranzas(m).DescripcionCodigoRetorno(
                    tipoAnalitica, proc->IdAnalitica, codigo);
            }
        } catch (const std::exception &e) {
            MensajeError(QStringLiteral("No se pudo buscar información sobre el socio. ") +
                             MensajeDe(e),
                         Titulo);
        }
        // Rows of unknown members start unmarked, and MarcarAplicar never marks them.
        f.aplicar = f.encontrado;
        m_filas.push_back(f);
    };
    p.OnAplicarSocio = [this, progreso](const QString &idSocio, bool &aplicar) {
        progreso(idSocio);
        // A member with no row is not applied. For a member with several rows, the first row
        // decides.
        aplicar = false;
        for (const TFilaCobranza &f : m_filas)
            if (f.idSocio == idSocio) {
                aplicar = f.aplicar;
                break;
            }
    };
    p.OnFechaDebitoAnteriorAMinima = [](bool &cancelar, const QDate &minima, const QDate &debito) {
        // Anything but "Yes" cancels.
        cancelar =
            Dialogos::Mensaje(QStringLiteral("Existe al menos un débito con fecha %1, anterior a "
                                             "la minima %2, ¿desea continuar de todas formas?")
                                  .arg(FechaATexto(debito), FechaATexto(minima)),
                              Titulo, Dialogos::Icono::Pregunta,
                              Dialogos::Botones::SiNo) != Dialogos::Respuesta::Si;
    };
}

void TIngresoCobranza::Cargar(const TAvanceCobranza &avance)
{
    if (!PuedeCargar())
        throw EMutualError(QStringLiteral("Debe seleccionar un medio de cobro"));
    // Any earlier load, its files and its rows are discarded before the new processor is built.
    m_manual = false;
    m_procesador.reset();
    m_archivos.clear();
    m_filas.clear();
    if (avance.alLeyenda)
        avance.alLeyenda(Titulo, QStringLiteral("Inicializando..."));
    // The processor type comes from the chosen channel's procesador field.
    m_procesador = TProcesadorCobranzaFactory::CrearProcesador(m_medios[m_medio].procesador);
    Configurar(*m_procesador, avance);
    m_procesador->Periodo = m_periodo;
    m_procesador->CargarCobranza();
}

// ---- typing ----

void TIngresoCobranza::IniciarManual()
{
    if (!PuedeIngresarManual())
        throw EMutualError(QStringLiteral("Debe seleccionar un medio de cobro"));
    m_manual = true;
}

int TIngresoCobranza::AgregarManual(const QString &codigo, const QString &nombre,
                                    const QString &observaciones, Currency esperado,
                                    Currency importe, TTipoCobranza resultado)
{
    // One row per member: a second row for the same code raises an error naming the member.
    for (const TFilaCobranza &f : m_filas)
        if (f.idSocio == codigo)
            throw EMutualError(QStringLiteral("Ya se indicó una cobranza para %1").arg(nombre));
    TFilaCobranza f;
    f.idSocio = codigo;
    f.nombre = nombre;
    f.medio = m_medios.value(m_medio).descripcion;
    f.esperado = esperado;
    f.cobrado = importe;
    f.observaciones = observaciones;
    f.tipo = resultado;
    f.aplicar = true;
    m_filas.push_back(f);
    // The new row's index is returned.
    return int(m_filas.size()) - 1;
}

void TIngresoCobranza::Quitar(int fila)
{
    // An out-of-range index is ignored.
    if (fila >= 0 && fila < int(m_filas.size()))
        m_filas.erase(m_filas.begin() + fila);
}

void TIngresoCobranza::MarcarAplicar(int fila, bool aplicar)
{
    // Only rows whose member was found can change their apply flag.
    if (fila >= 0 && fila < int(m_filas.size()) && m_filas[size_t(fila)].encontrado)
        m_filas[size_t(fila)].aplicar = aplicar;
}

// ---- posting ----

void TIngresoCobranza::Grabar(const TAvanceCobranza &avance, bool *sueldoCambiado)
{
    if (!PuedeGrabar())
        throw EMutualError(QStringLiteral("No hay una cobranza para grabar"));
    if (m_manual) {
        TProcesadorCobranzaManual p;
        p.AsignarMutual(&m);
        p.Fecha = m.FechaSistema();
        p.Periodo = m_periodo;
        p.Observaciones = m_medios.value(m_medio).descripcion;
        p.OnObtenerAnalitica = [this](QString &tipo, QString &id) {
            if (m_medio < 0 || m_medio >= m_medios.size())
                throw EProcesadorCobranzaManual(
                    QStringLiteral("Se inició el procesador sin elegir analítica"));
            tipo = m_medios[m_medio].tipoAnalitica;
            id = m_medios[m_medio].idAnalitica;
        };
        // The rows in order; those marked "NO" are not posted. A unit run again after a
        // deadlock reads them from the first again.
        size_t cursor = 0;
        p.OnLeerRegistro = [this, &cursor](QString &idSocio, TTipoCobranza &tipo, QString &codigo,
                                           Currency &cobrado, Currency &original) {
            while (cursor < m_filas.size() && !m_filas[cursor].aplicar)
                ++cursor;
            // Example: rows marked SI, NO, SI give row 0, then row 2 (row 1 is skipped), then
            // false, with the cursor back at 0.
            if (cursor >= m_filas.size()) {
                cursor = 0;
                return false;
            }
            const TFilaCobranza &f = m_filas[cursor++];
            idSocio = f.idSocio;
            tipo = f.tipo;
            // Typed rows carry no return code.
            codigo.clear();
            original = f.esperado;
            cobrado = f.cobrado;
            return true;
        };
        p.GrabarCobranza(true);
        // The posted voucher is kept in m_ultimaCobranza.
        m_ultimaCobranza = p.IdComprobante();
    } else {
        bool cambio = false;
        // Configured again so the callbacks report to this call's progress. Because the processor
        // is now posting, the file callbacks hand back the load's choice.
        Configurar(*m_procesador, avance);
        // cambio lives in this frame; the hook is only used during the GrabarCobranza call below.
        m_procesador->OnCambioSueldo = [&cambio](const QString &, Currency) { cambio = true; };
        m_procesador->GrabarCobranza(true);
        m_ultimaCobranza = m_procesador->IdComprobante();
        if (sueldoCambiado)
            *sueldoCambiado = cambio;
    }
    // The channel survives the reset, so the next load or typing uses the same channel.
    const int medio = m_medio;
    Reiniciar();
    m_medio = medio;
}
