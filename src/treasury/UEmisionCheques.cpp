/*
 * Runs a cheque-emission session from choosing a bank to numbering the printed cheques. Preparar,
 * ElegirBanco, ElegirChequera and ElegirDependencia fill the lists in that order, and each one
 * clears the state that depends on it. Agregar and Quitar move cheques between NoEmitidos and
 * AEmitir. Imprimir checks the run, lays out every cheque, writes them to the printer and records
 * the number and sequence of each. Only after a printed and accepted run (Impreso) does Confirmar
 * write those numbers in a transaction, advance the checkbook and reload the same bank and
 * checkbook.
 */
#include "treasury/UEmisionCheques.h"

#include "core/uFunciones.h"
#include "treasury/UFormatoCheque.h"

#include <QDir>
#include <QFile>

namespace {

// Common first line of the messages for amount, layout and device failures.
const QString kNoSePudieronImprimir = QStringLiteral("No se pudieron imprimir los cheques");

// A failure of the run before anything was printed, already worded for the user.
ORBELIA_EXCEPCION(ECorridaRechazada, Exception);

} // namespace

// The cheque service is built on the same CMutual, so both work against the same database.
TEmisionCheques::TEmisionCheques(CMutual &mutual) : m(mutual), s(mutual) {}

// Resets every selection and list first, so nothing from an earlier bank or run survives a new
// session.
void TEmisionCheques::Preparar()
{
    Bancos.clear();
    Dependencias.clear();
    Chequeras.clear();
    Secuencias.clear();
    NoEmitidos.clear();
    AEmitir.clear();
    Banco.clear();
    Dependencia.clear();
    ChequeraElegida = -1;
    NumeroPrimero.clear();
    SecuenciaPrimera = 0;
    Impreso = false;
    const PRecSet filas1 = s.ListarBancos();
    // Records are walked as a chain through Siguiente until it returns null; each row becomes an
    // (id_analitica, descripcion) pair.
    for (const cRecSet *r = filas1.get(); r; r = r->Siguiente())
        Bancos << qMakePair(r->Valor(QStringLiteral("id_analitica")),
                            r->Valor(QStringLiteral("descripcion")));
    const PRecSet filas2 = s.ListarDependencias();
    for (const cRecSet *r = filas2.get(); r; r = r->Siguiente())
        Dependencias << qMakePair(r->Valor(QStringLiteral("id_analitica")),
                                  r->Valor(QStringLiteral("descripcion")));
}

// Clears everything below the bank but keeps Dependencia. An empty bank returns false silently; a
// bank with no active checkbook shows a message and returns false.
bool TEmisionCheques::ElegirBanco(const QString &banco)
{
    Banco = banco;
    Chequeras.clear();
    Secuencias.clear();
    NoEmitidos.clear();
    AEmitir.clear();
    ChequeraElegida = -1;
    NumeroPrimero.clear();
    SecuenciaPrimera = 0;
    Impreso = false;
    if (banco.isEmpty())
        return false;
    // Only checkbooks of the type held in the TCHEQ_PREIMPRESA definition are listed.
    auto r = s.ChequerasActivas(banco, m.Definicion(QStringLiteral("TCHEQ_PREIMPRESA")));
    for (const cRecSet *c = r.get(); c; c = c->Siguiente()) {
        TChequeraActiva a;
        a.chequera = *s.LeerChequera(c->Valor(QStringLiteral("id_chequera")));
        // With letraSerie "B", desde 1001 and hasta 1050 this gives "<desc_tipo_comprob> | B
        // 1001-1050".
        a.texto = QStringLiteral("%1 | %2 %3-%4")
                      .arg(c->Valor(QStringLiteral("desc_tipo_comprob")), a.chequera.letraSerie,
                           QString::number(a.chequera.desde), QString::number(a.chequera.hasta));
        Chequeras << a;
    }
    if (Chequeras.isEmpty()) {
        QString descripcion = banco;
        // Falls back to the bank id when the bank is not in Bancos; there is no break, so the last
        // matching entry gives the description.
        for (const auto &[id, d] : std::as_const(Bancos))
            if (id == banco)
                descripcion = d;
        MensajeError(QStringLiteral("No se encontró ninguna chequera activa para el banco %1")
                         .arg(descripcion),
                     Titulo);
        return false;
    }
    return true;
}

void TEmisionCheques::ElegirChequera(int indice)
{
    Secuencias.clear();
    NoEmitidos.clear();
    AEmitir.clear();
    Impreso = false;
    // Any index outside Chequeras deselects the checkbook, and an empty NumeroPrimero and
    // SecuenciaPrimera 0 then block PuedeImprimir.
    ChequeraElegida = indice >= 0 && indice < Chequeras.size() ? indice : -1;
    if (ChequeraElegida < 0) {
        NumeroPrimero.clear();
        SecuenciaPrimera = 0;
        return;
    }
    const TChequera &c = Chequeras[ChequeraElegida].chequera;
    const PRecSet filas3 = s.SecuenciasDeChequera(c.id);
    for (const cRecSet *r = filas3.get(); r; r = r->Siguiente())
        if (!r->Valor(QStringLiteral("id_formato")).isEmpty())
            Secuencias << r->Valor(QStringLiteral("secuencia")).toInt();
    // The checkbook's next sequence is kept only if it has a format. Otherwise the first formatted
    // one is used, or 0 when there is none. With Secuencias {1,2,3} and proxSec 4, the first
    // sequence is 1.
    SecuenciaPrimera = Secuencias.contains(c.proxSec) ? c.proxSec
                       : Secuencias.isEmpty()         ? 0
                                                      : Secuencias.first();
    NumeroPrimero = QString::number(c.proximo);
    CargarNoEmitidos();
}

// Without a chosen checkbook the dependency is only stored. It is used on the next ElegirChequera.
void TEmisionCheques::ElegirDependencia(const QString &dependencia)
{
    Dependencia = dependencia;
    if (ChequeraElegida >= 0) {
        // NoEmitidos is about to be reloaded, so keeping AEmitir would list the same cheques in
        // both lists.
        AEmitir.clear();
        Impreso = false;
        CargarNoEmitidos();
    }
}

// Loads the bank's unissued cheques, filtered by Dependencia. An unreadable importe becomes a zero
// Currency, which Imprimir refuses.
void TEmisionCheques::CargarNoEmitidos()
{
    NoEmitidos.clear();
    const PRecSet filas4 = s.ChequesNoEmitidos(Banco, Dependencia);
    for (const cRecSet *r = filas4.get(); r; r = r->Siguiente()) {
        TChequeAEmitir c;
        c.idComprob = r->Valor(QStringLiteral("id_comprob"));
        c.fechaEmision = m.TextoAFecha(r->Valor(QStringLiteral("fecha_entrega")));
        c.fechaDeposito = m.TextoAFecha(r->Valor(QStringLiteral("fecha_contable")));
        c.importe = Currency::DesdeTexto(r->Valor(QStringLiteral("importe"))).value_or(Currency());
        // The voucher's observaciones are the payee.
        c.aOrdenDe = r->Valor(QStringLiteral("observaciones"));
        NoEmitidos << c;
    }
}

// Points into Chequeras and stops being valid once ElegirBanco clears it. For that reason
// Confirmar copies the checkbook before reloading.
const TChequera *TEmisionCheques::Chequera() const
{
    return ChequeraElegida >= 0 ? &Chequeras[ChequeraElegida].chequera : nullptr;
}

namespace {

// Moves the rows given (in the order of the source list) to the end of the destination.
void Mover(QList<TChequeAEmitir> &de, QList<TChequeAEmitir> &a, QList<int> indices)
{
    // Sorting and removing duplicates stops a repeated index from copying a row twice. For {3,1,3}
    // the rows 1 and 3 are appended in that order.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (int i : std::as_const(indices))
        if (i >= 0 && i < de.size())
            a << de[i];
    // Rows are removed from the highest index down, so each removal leaves the lower indices in
    // place. Out-of-range indices are ignored in both loops.
    for (auto it = indices.crbegin(); it != indices.crend(); ++it)
        if (*it >= 0 && *it < de.size())
            de.removeAt(*it);
}

} // namespace

void TEmisionCheques::Agregar(QList<int> indices)
{
    Mover(NoEmitidos, AEmitir, std::move(indices));
}

void TEmisionCheques::Quitar(QList<int> indices)
{
    Mover(AEmitir, NoEmitidos, std::move(indices));
    // Every cheque back in NoEmitidos loses its print fields, not only the moved ones.
    for (TChequeAEmitir &c : NoEmitidos) {
        c.nro.clear();
        c.secuencia = 0;
        c.conMarca = c.marcado = c.impreso = false;
    }
}

// Sum of the cheques to emit; an empty list gives a default Currency.
Currency TEmisionCheques::Total() const
{
    Currency t;
    for (const TChequeAEmitir &c : AEmitir)
        t += c.importe;
    return t;
}

void TEmisionCheques::CambiarNumero(int delta)
{
    bool ok = false;
    // " 1005" with delta -1 gives "1004", and "0" with -1 stays "0". Unreadable or negative text
    // is replaced by the checkbook's next number, or by empty text when no checkbook is chosen.
    const qint64 n = NumeroPrimero.trimmed().toLongLong(&ok);
    if (!ok || n < 0) {
        NumeroPrimero = Chequera() ? QString::number(Chequera()->proximo) : QString();
        return;
    }
    NumeroPrimero = QString::number(std::max<qint64>(0, n + delta));
}

// Needs a first number, at least one cheque, a formatted first sequence, a bank and a checkbook.
// Imprimir checks again whether the number is positive.
bool TEmisionCheques::PuedeImprimir() const
{
    return !NumeroPrimero.trimmed().isEmpty() && !AEmitir.isEmpty() && SecuenciaPrimera > 0 &&
           !Banco.isEmpty() && Chequera();
}

void TEmisionCheques::Log(const QString &linea)
{
    // Appends to RutaLog, or to log_ch.txt in the current folder.
    QFile f(RutaLog.isEmpty() ? QDir::current().filePath(QStringLiteral("log_ch.txt")) : RutaLog);
    // The log only helps find what went wrong; a log that cannot be written stops nothing.
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((linea + QLatin1Char('\n')).toUtf8());
}

void TEmisionCheques::LimpiarImpresion()
{
    for (TChequeAEmitir &c : AEmitir) {
        c.nro.clear();
        c.secuencia = 0;
        c.conMarca = c.marcado = c.impreso = false;
    }
    Impreso = false;
}

bool TEmisionCheques::Imprimir()
{
    const TChequera *chequera = Chequera();
    if (!PuedeImprimir() || !chequera)
        return false;
    // Clears the fields of any earlier run, so a repeated print starts with no numbers or ticks.
    LimpiarImpresion();
    {
        // Empties the log so it holds only this run.
        QFile f(RutaLog.isEmpty() ? QDir::current().filePath(QStringLiteral("log_ch.txt"))
                                  : RutaLog);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.close();
    }
    Log(QStringLiteral("Creando impresora..."));
    const QString ini = RutaPrinterIni.isEmpty()
                            ? QDir::current().filePath(QStringLiteral("printer.ini"))
                            : RutaPrinterIni;
    // The guard closes the device on every path out of the run.
    TImpresoraMatrizPuntos impresora(TImpresoraMatrizPuntos::PuertoConfigurado(ini), Lector);
    const auto error = [&](const QString &texto) {
        Log(QStringLiteral("ERROR: ") + texto);
        MensajeError(texto, Titulo);
    };
    QList<QByteArray> textos;
    uint8_t largoPagina = 0;
    try {
        // The page length must fit in a byte. A value of 300 becomes 255, and a negative or
        // unreadable value becomes 0.
        largoPagina = static_cast<uint8_t>(
            std::clamp(m.Parametro(QStringLiteral("LONG_PAPEL_IMP")).toInt(), 0, 255));

        Log(QStringLiteral("Cargando formatos de la chequera..."));
        QStringList cadenas;
        try {
            // Sequences are read again at print time and must run 1, 2, 3… with a format on each.
            // With rows 1, 2, 4 the third row fails because 3 was expected.
            int esperada = 1;
            const PRecSet filas5 = s.SecuenciasDeChequera(chequera->id);
            for (const cRecSet *r = filas5.get(); r; r = r->Siguiente(), ++esperada) {
                if (r->Valor(QStringLiteral("secuencia")).toInt() != esperada ||
                    r->Valor(QStringLiteral("id_formato")).isEmpty())
                    throw EMutualError(QStringLiteral("Las secuencias deben completarse en orden"));
                cadenas << r->Valor(QStringLiteral("cadena"));
            }
        } catch (const EMutualError &e) {
            throw ECorridaRechazada(ConContexto(
                QStringLiteral("No se pudieron cargar los formatos de la chequera"), e.Mensaje()));
        }
        // SecuenciaPrimera is used below as a 1-based index into the formats.
        if (cadenas.isEmpty() || SecuenciaPrimera < 1 || SecuenciaPrimera > cadenas.size())
            throw ECorridaRechazada(ConContexto(
                QStringLiteral("No se pudieron cargar los formatos de la chequera"),
                QStringLiteral("La secuencia %1 no tiene formato").arg(SecuenciaPrimera)));

        Log(QStringLiteral("Preparando formatos de la chequera..."));
        QList<QByteArray> formatos;
        for (const QString &c : std::as_const(cadenas))
            formatos << TraducirFormatoCheque(c);

        bool ok = false;
        const qint64 f = NumeroPrimero.trimmed().toLongLong(&ok);
        // The number must be above zero, a stricter check than CambiarNumero, which allows 0.
        if (!ok || f <= 0)
            throw ECorridaRechazada(
                QStringLiteral("El número del primer cheque ingresado no es válido"));
        const qint64 n = AEmitir.size();
        Log(QStringLiteral("Buscando cheques en el rango..."));
        // The run takes the numbers f to f+n-1. With f 1001 and 3 cheques that is 1001–1003, and
        // any of them already numbered under this bank and letter refuses the run.
        if (s.CantidadNumerados(Banco, chequera->letraSerie, f, f + n - 1) > 0)
            throw ECorridaRechazada(QStringLiteral("Ya existen cheques emitidos dentro del rango"));
        Log(QStringLiteral("Verificando inicio del rango de cheques..."));
        if (f < chequera->desde)
            throw ECorridaRechazada(QStringLiteral(
                "El rango de cheques a imprimir empieza antes del primer cheque\rde la chequera"));
        Log(QStringLiteral("Verificando fin del rango de cheques..."));
        if (f > chequera->hasta)
            throw ECorridaRechazada(QStringLiteral("El rango de cheques a imprimir empieza "
                                                   "después del último cheque\rde la chequera"));
        Log(QStringLiteral("Verificando cantidad de cheques en la chequera..."));
        // With desde 1001, hasta 1050, f 1049 and 3 cheques, the last number 1051 is past hasta,
        // so the run is refused.
        if (f + n - 1 > chequera->hasta)
            throw ECorridaRechazada(QStringLiteral("El rango de cheques a imprimir supera al "
                                                   "rango de cheques disponibles\rde la chequera"));

        // Every cheque is laid out before the user is asked to load the forms.
        int sec = SecuenciaPrimera;
        for (qint64 i = 0; i < n; ++i) {
            const TChequeAEmitir &c = AEmitir[int(i)];
            const QString nro = QString::number(f + i);
            // This also refuses cheques whose amount could not be read when loaded.
            if (c.importe <= Currency())
                throw ECorridaRechazada(
                    ConContexto(kNoSePudieronImprimir,
                                QStringLiteral("El importe del cheque %1 no es válido").arg(nro)));
            try {
                // ETextoNoCabeEnCheque derives from EFormatoCheque, so a payee or amount in words
                // that does not fit is caught here and names the cheque and sequence.
                textos << ArmarCheque(formatos[sec - 1],
                                      {c.fechaEmision, c.fechaDeposito, c.importe, c.aOrdenDe});
            } catch (const EFormatoCheque &e) {
                throw ECorridaRechazada(ConContexto(
                    kNoSePudieronImprimir, QStringLiteral("Cheque %1 (secuencia %2): %3")
                                               .arg(nro, QString::number(sec), e.Mensaje())));
            }
            // Sequences cycle over the strip of forms: with 3 formats and a start of 2, the
            // cheques get 2, 3, 1, 2…
            sec = SecuenciaSiguiente(sec, int(formatos.size()));
        }

        // The device is opened only for a run that passed every check: a refused run leaves
        // nothing on it.
        Log(QStringLiteral("Inicializando impresora..."));
        try {
            impresora.Abrir();
        } catch (const Exception &e) {
            throw ECorridaRechazada(ConContexto(kNoSePudieronImprimir, e.Mensaje()));
        }

        Log(QStringLiteral("Pidiendo autorizacion para imprimir..."));
        // On Cancel the device is closed and false is returned without an error. The print fields
        // stay cleared.
        if (Dialogos::Mensaje(
                QStringLiteral("Coloque en la impresora el formulario continuo con el "
                               "cheque de  numeración %1 y secuencia %2 en la "
                               "primera posición.\rPresione Aceptar para iniciar la "
                               "impresión")
                    .arg(QString::number(f), QString::number(SecuenciaPrimera)),
                Titulo, Dialogos::Icono::Pregunta,
                Dialogos::Botones::OkCancelar) != Dialogos::Respuesta::Ok) {
            impresora.FijarLargoPagina(largoPagina);
            impresora.Cerrar();
            return false;
        }

        // Replays the same cycle as the layout, so each cheque is recorded with the sequence its
        // bytes were built for.
        sec = SecuenciaPrimera;
        try {
            for (qint64 i = 0; i < n; ++i) {
                TChequeAEmitir &c = AEmitir[int(i)];
                // The number is right-aligned in 8 characters and is read back with trimmed() in
                // Confirmar.
                c.nro = QStringLiteral("%1").arg(f + i, 8);
                c.secuencia = sec;
                // The ticks are set before the write. A cheque whose write throws stays ticked but
                // keeps impreso false.
                c.conMarca = c.marcado = true;
                Log(QStringLiteral("Imprimiendo cheque: ") + QString::number(f + i));
                impresora.Escribir(textos[int(i)]);
                c.impreso = true;
                sec = SecuenciaSiguiente(sec, int(formatos.size()));
            }
        } catch (const Exception &e) {
            Log(QStringLiteral("ERROR: ") + e.Mensaje());
            MensajeError(
                ConContexto(QStringLiteral("No se pudo completar la impresión"), e.Mensaje()),
                Titulo);
        }
        try {
            impresora.FijarLargoPagina(largoPagina);
            impresora.Cerrar();
        } catch (const Exception &e) {
            Log(QStringLiteral("ERROR: ") + e.Mensaje());
            MensajeError(
                ConContexto(QStringLiteral("No se pudo completar la impresión"), e.Mensaje()),
                Titulo);
        }
    } catch (const ECorridaRechazada &e) {
        error(e.Mensaje());
        return false;
    } catch (const Exception &e) {
        error(ConContexto(kNoSePudieronImprimir, e.Mensaje()));
        return false;
    }

    // Returns false when no cheque was given a number, so there is nothing to confirm.
    if (std::none_of(AEmitir.cbegin(), AEmitir.cend(),
                     [](const TChequeAEmitir &c) { return c.conMarca; }))
        return false;
    // The user clears marcado on the cheques that printed badly, then accepts. Cancel forgets the
    // whole run.
    if (Dialogos::Mensaje(QStringLiteral("Confirme la impresión de los cheques quitando la marca "
                                         "de aquellos que se imprimieron mal"),
                          Titulo, Dialogos::Icono::Pregunta,
                          Dialogos::Botones::OkCancelar) != Dialogos::Respuesta::Ok) {
        LimpiarImpresion();
        return false;
    }
    // Only this flag lets Confirmar proceed.
    Impreso = true;
    return true;
}

bool TEmisionCheques::Confirmar()
{
    const TChequera *chequera = Chequera();
    if (!Impreso || !chequera)
        return false;
    // A copy, because ElegirBanco below clears Chequeras and the pointer with it.
    const TChequera c = *chequera;
    const QString banco = Banco;
    try {
        // Any EMutualError thrown inside leaves the call, shows the message and skips the reload.
        m.EjecutarEnTransaccion([&] {
            qint64 ultimoMarcado = -1;
            int ultimaSecuencia = 0;
            const QDate hoy = m.FechaServidor();
            for (const TChequeAEmitir &ch : std::as_const(AEmitir)) {
                if (!ch.conMarca)
                    continue;
                // The sequence follows every printed cheque, ticked or not, because its form was
                // used up. Numbering below takes only ticked cheques.
                if (ch.impreso)
                    ultimaSecuencia = ch.secuencia;
                if (!ch.marcado)
                    continue;
                const qint64 nro = ch.nro.trimmed().toLongLong();
                // Another workstation may have numbered the cheque or used the number since
                // the run was printed.
                if (!s.BloquearChequeSinNumero(ch.idComprob))
                    throw EMutualError(QStringLiteral("El cheque de %1 ya no está pendiente de "
                                                      "emisión")
                                           .arg(ch.aOrdenDe));
                // The cheque's own id is excluded, so only other vouchers holding this number
                // count.
                if (s.CantidadNumerados(banco, c.letraSerie, nro, nro, ch.idComprob) > 0)
                    throw EMutualError(
                        QStringLiteral("Ya existen cheques emitidos dentro del rango"));
                m.CambiarNumeroComprobante(ch.idComprob, nro);
                m.CambiarObservacionesComprobante(ch.idComprob, ch.aOrdenDe);
                m.CambiarLetraComprobante(ch.idComprob, c.letraSerie);
                m.MarcarImpreso(ch.idComprob);
                m.ActualizarFechaUltimaImpresion(ch.idComprob, hoy);
                ultimoMarcado = nro;
            }
            // Suppose 1001–1003 were printed on sequences 2, 3, 1 of 3 formats and 1003 was
            // unticked. The checkbook then goes to number 1003 and sequence 2. With no ticked
            // cheque it is not advanced.
            if (ultimoMarcado >= 0)
                s.AvanzarChequera(c.id, ultimoMarcado + 1,
                                  ultimaSecuencia > 0
                                      ? SecuenciaSiguiente(ultimaSecuencia, int(Secuencias.size()))
                                      : SecuenciaPrimera);
        });
    } catch (const EMutualError &e) {
        MensajeError(ConContexto(QStringLiteral("No se pudo confirmar la impresión de los cheques"),
                                 e.Mensaje()),
                     Titulo);
        return false;
    }
    // The screen is loaded again on the same bank and checkbook.
    const QString dependencia = Dependencia;
    // ElegirBanco leaves Dependencia as it is, and it is set again before the checkbook is chosen
    // so the reload uses it.
    ElegirBanco(banco);
    Dependencia = dependencia;
    // The checkbook is chosen again by id. If it is no longer active, none is chosen.
    for (int i = 0; i < Chequeras.size(); ++i)
        if (Chequeras[i].chequera.id == c.id)
            ElegirChequera(i);
    return true;
}
