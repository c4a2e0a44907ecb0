/*
 * Runs one step of the collection cycle from the command line. Ejecutar looks the command up in
 * the Comandos table, and TEjecucion::Correr then works in order: it parses and checks the
 * options, installs TDialogosLote so that the called code's messages and questions go to the error
 * stream, logs in with the same permission check a screen uses (Ingresar), and dispatches by name
 * to a step. Each step drives the same collection classes the screens use, writes human-readable
 * lines to Salida, and fills resultado and comprobantes for the JSON output. Correr maps thrown
 * ERechazo, EUso, EFalla and other exceptions to an exit code, and an unanswered question turns a
 * success into a refusal.
 */
#include "lote/ULote.h"

#include "collections/UCierreCobranza.h"
#include "collections/UIngresoCobranza.h"
#include "collections/UListadosCobranza.h"
#include "collections/UOrdenCobranza.h"
#include "collections/UServicioCierres.h"
#include "core/UMutualMySQL.h"
#include "core/UVersionEsquema.h"
#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "data/bdaccessClass.h"
#include "loans/UServicioPrestamos.h"
#include "lote/UDialogosLote.h"
#include "members/UServicioSocios.h"
#include "platform/UPlanilla.h"
#include "reports/UConsultaSaldos.h"
#include "reports/UListadoDeudas.h"
#include "shell/USession.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace Lote {

namespace {

// One command-line option, used both to register it with the parser and to print its help line;
// Correr checks obligatoria options before connecting.
struct TOpcion
{
    QString nombre;
    QString valor; // the value's name; empty for a switch
    QString descripcion;
    bool obligatoria = false;
};

// forma is the name checked against the user's profiles in Ingresar; opcion is the name quoted in
// the refusal and in the help.
struct TComando
{
    QString nombre;
    QString resumen;
    QString forma;  // the form class of the screen that does the same
    QString opcion; // that screen's option, as the user knows it
    QList<TOpcion> opciones;
    QString posicionales; // "ARCHIVO..." or empty
};

// Option names used both in the table and in the lookups, so the two cannot drift apart.
const QString kDependencia = QStringLiteral("dependencia");
const QString kPeriodo = QStringLiteral("periodo");
const QString kFecha = QStringLiteral("fecha");
const QString kMedio = QStringLiteral("medio");
const QString kDeposito = QStringLiteral("deposito");
const QString kCodigos =
    QStringLiteral("Códigos de salida: 0 hecho; 1 rechazado por una regla, un permiso, el ingreso "
                   "o una pregunta sin responder; 2 uso incorrecto; 3 falla de la base de datos "
                   "o de un archivo.");

// Shared definitions, so every command that takes these options describes them the same way.
TOpcion Dependencia()
{
    return {kDependencia, QStringLiteral("D"),
            QStringLiteral("dependencia: su código (00100002) o su descripción"), true};
}
TOpcion Periodo()
{
    return {kPeriodo, QStringLiteral("MM/AAAA"), QStringLiteral("período de la cobranza"), true};
}

const QList<TComando> &Comandos()
{
    // A function-local static built on first use; BuscarComando returns pointers into it, which
    // stay valid for the rest of the program.
    static const QList<TComando> c{
        {QStringLiteral("cierre-envio"),
         QStringLiteral("Cierre de envío de información de cobranza de una dependencia"),
         QStringLiteral("TfrmCortesPorDependencia"),
         QStringLiteral("Cortes por Dependencia"),
         {Dependencia(),
          Periodo(),
          {kFecha, QStringLiteral("DD/MM/AAAA"),
           QStringLiteral("fecha del cierre (por omisión, la fecha tentativa de la dependencia)")}},
         {}},
        {QStringLiteral("deshacer-cierre-envio"),
         QStringLiteral("Deshace el cierre de envío de información de una dependencia"),
         QStringLiteral("TfrmCortesPorDependencia"),
         QStringLiteral("Cortes por Dependencia"),
         {Dependencia(), Periodo()},
         {}},
        {QStringLiteral("ordenes"),
         QStringLiteral("Genera y envía las órdenes de cobranza de una dependencia y escribe sus "
                        "archivos"),
         QStringLiteral("TfrmOrdCobranza"),
         QStringLiteral("Ordenes de Cobranza"),
         {Dependencia(),
          Periodo(),
          {QStringLiteral("juego-reglas"), QStringLiteral("R"),
           QStringLiteral("juego de reglas de cobranza: su código o su descripción"), true},
          {kFecha, QStringLiteral("DD/MM/AAAA"), QStringLiteral("fecha de la orden"), true},
          {kDeposito, QStringLiteral("DD/MM/AAAA"),
           QStringLiteral("fecha de depósito del sueldo de la dependencia para esta orden (por "
                          "omisión, la que tiene)")},
          {kMedio, QStringLiteral("M"),
           QStringLiteral("envía sólo por este medio de cobro (código o descripción del banco o "
                          "de la dependencia); por omisión, por todos")},
          {QStringLiteral("carpeta"), QStringLiteral("CARPETA"),
           QStringLiteral("escribe los archivos en esta carpeta en lugar de la que indica el "
                          "medio de cobro")}},
         {}},
        {QStringLiteral("recepcion"),
         QStringLiteral("Carga la respuesta de un medio de cobro y la graba"),
         QStringLiteral("TfrmCobranza"),
         QStringLiteral("Cobranza"),
         {{kMedio, QStringLiteral("M"),
           QStringLiteral("medio de cobro: código o descripción del banco o de la dependencia "
                          "(BCO:código o DEP:código cuando un código se repite)"),
           true},
          Periodo(),
          {QStringLiteral("revisar"), QString(),
           QStringLiteral("sólo carga e imprime el resultado por socio, sin grabarlo")}},
         QStringLiteral("ARCHIVO...")},
        {QStringLiteral("cierre"),
         QStringLiteral("Cierre de cobranza de una dependencia"),
         QStringLiteral("TfrmCortesPorDependencia"),
         QStringLiteral("Cortes por Dependencia"),
         {Dependencia(),
          Periodo(),
          {kFecha, QStringLiteral("DD/MM/AAAA"),
           QStringLiteral("fecha del cierre (por omisión, la fecha tentativa de la dependencia)")}},
         {}},
        {QStringLiteral("deshacer-cierre"),
         QStringLiteral("Deshace el cierre de cobranza de una dependencia"),
         QStringLiteral("TfrmCortesPorDependencia"),
         QStringLiteral("Cortes por Dependencia"),
         {Dependencia(), Periodo()},
         {}},
        {QStringLiteral("deudas"),
         QStringLiteral("Listado de deudas de los socios de una dependencia, en una planilla"),
         QStringLiteral("TfrmListadoDeudas"),
         QStringLiteral("Listado de Deudas"),
         {Dependencia(),
          Periodo(),
          {QStringLiteral("salida"), QStringLiteral("ARCHIVO.xlsx"),
           QStringLiteral("la planilla que se escribe"), true},
          {QStringLiteral("solo-problemas"), QString(),
           QStringLiteral("sólo los socios cuyo CUIL o CBU no es válido")}},
         {}},
        {QStringLiteral("saldo"),
         QStringLiteral("Saldo de un socio por cuenta"),
         QStringLiteral("TfrmSaldoAna"),
         QStringLiteral("Saldos"),
         {{QStringLiteral("socio"), QStringLiteral("S"), QStringLiteral("código del socio"), true}},
         {}},
    };
    return c;
}

const QList<TOpcion> &Comunes()
{
    // Appended to every command. Preparar skips "help" here and registers it separately with a -h
    // alias.
    static const QList<TOpcion> c{
        {QStringLiteral("usuario"), QStringLiteral("USUARIO"),
         QStringLiteral("usuario del programa; la contraseña se toma de ORBELIA_CLAVE o se pide "
                        "en la terminal"),
         true},
        {QStringLiteral("si"), QString(),
         QStringLiteral("responde que sí a las preguntas; sin esta opción el programa se detiene "
                        "ante la primera y la muestra")},
        {QStringLiteral("json"), QString(),
         QStringLiteral("imprime el resultado en JSON en la salida estándar")},
        {QStringLiteral("help"), QString(), QStringLiteral("muestra esta ayuda")},
    };
    return c;
}

const TComando *BuscarComando(const QString &nombre)
{
    // A linear search by exact, case-sensitive name; nullptr when no command matches.
    for (const TComando &c : Comandos())
        if (c.nombre == nombre)
            return &c;
    return nullptr;
}

// Pieces joined by blanks and wrapped to 100 columns; the lines after the first start at the
// column given.
QString Ajustar(const QStringList &piezas, int columna)
{
    QString r, linea;
    int inicio = columna;
    for (const QString &palabra : piezas) {
        // A word goes to a new line when the start column, the line so far, a blank and the word
        // together pass 100. For example, at column 31 with a 60-character line and a 10-character
        // word, 31+60+1+10 = 102, so the line breaks and the next one starts with 31 spaces. A
        // word longer than the width still goes alone on a line, because the test needs a
        // non-empty line.
        if (!linea.isEmpty() && inicio + linea.size() + 1 + palabra.size() > 100) {
            r += linea + QLatin1Char('\n') + QString(columna, QLatin1Char(' '));
            linea.clear();
        }
        linea += (linea.isEmpty() ? QString() : QStringLiteral(" ")) + palabra;
    }
    return r + linea;
}

QString Ajustar(const QString &texto, int columna = 0)
{
    // SkipEmptyParts keeps double spaces from producing empty pieces and so extra blanks.
    return Ajustar(texto.split(QLatin1Char(' '), Qt::SkipEmptyParts), columna);
}

QString LineaOpcion(const TOpcion &o)
{
    QString izquierda = QStringLiteral("  --") + o.nombre;
    if (!o.valor.isEmpty())
        izquierda += QLatin1Char(' ') + o.valor;
    // The left part is padded to 30 and followed by a blank, so descriptions start at column 31,
    // which matches the indent passed to Ajustar. leftJustified does not truncate, so a longer
    // name pushes its description to the right.
    return izquierda.leftJustified(30) + QLatin1Char(' ') +
           Ajustar(o.descripcion + (o.obligatoria ? QStringLiteral(" (obligatoria)") : QString()),
                   31) +
           QLatin1Char('\n');
}

QString AyudaComando(const TComando &c)
{
    QStringList uso{QStringLiteral("Uso: orbelia-lote %1 --usuario USUARIO").arg(c.nombre)};
    // Required options are shown as "--x V", optional switches as "[--x]" and optional valued
    // options as "[--x V]"; for saldo the line reads "--usuario USUARIO --socio S [--si] [--json]"
    // after the command name.
    for (const TOpcion &o : c.opciones)
        uso << (o.obligatoria       ? QStringLiteral("--%1 %2").arg(o.nombre, o.valor)
                : o.valor.isEmpty() ? QStringLiteral("[--%1]").arg(o.nombre)
                                    : QStringLiteral("[--%1 %2]").arg(o.nombre, o.valor));
    uso << QStringLiteral("[--si]") << QStringLiteral("[--json]");
    if (!c.posicionales.isEmpty())
        uso << c.posicionales;
    QString t = Ajustar(uso, 5) + QStringLiteral("\n\n") +
                Ajustar(c.resumen + QStringLiteral(". Hace lo mismo que la opción «%1» y requiere "
                                                   "que los perfiles del usuario la habiliten.")
                                        .arg(c.opcion)) +
                QStringLiteral("\n\nOpciones:\n");
    for (const TOpcion &o : c.opciones)
        t += LineaOpcion(o);
    for (const TOpcion &o : Comunes())
        t += LineaOpcion(o);
    // Only commands with positional arguments, here recepcion, get an Arguments section.
    if (!c.posicionales.isEmpty())
        t += QStringLiteral("\nArgumentos:\n  ") + c.posicionales.leftJustified(28) +
             QLatin1Char(' ') +
             Ajustar(QStringLiteral("los archivos de la respuesta, en el orden en que el medio "
                                    "de cobro los pide"),
                     31) +
             QLatin1Char('\n');
    t += QLatin1Char('\n') + Ajustar(kCodigos) + QLatin1Char('\n');
    return t;
}

// "MM/AAAA" as "yyyymm"; empty when it is no period.
QString LeerPeriodo(const QString &texto)
{
    // Exactly two month digits, a slash and four year digits after trimming. For example, month 03
    // of year Y gives Y followed by 03; month 13 or a one-digit month gives empty.
    static const QRegularExpression re(QStringLiteral("^(\\d{2})/(\\d{4})$"));
    const auto m = re.match(texto.trimmed());
    if (!m.hasMatch())
        return QString();
    const int mes = m.captured(1).toInt();
    if (mes < 1 || mes > 12)
        return QString();
    return m.captured(2) + m.captured(1);
}

QDate LeerFecha(const QString &texto)
{
    // The pattern rejects one-digit days or months; fromString then rejects impossible days such
    // as 31/02, which gives an invalid QDate.
    static const QRegularExpression re(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    if (!re.match(texto.trimmed()).hasMatch())
        return QDate();
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QString Importe(Currency c)
{
    // Every amount in the printed lines and in the JSON passes through here, so all of them have
    // two decimals.
    return c.Texto(2);
}

// A refusal with the program's message: ends the run with exit code 1.
class ERechazo : public Exception
{
public:
    using Exception::Exception;
};
// Wrong input on the command line: exit code 2.
class EUso : public Exception
{
public:
    using Exception::Exception;
};
// A file or the database failed: exit code 3.
class EFalla : public Exception
{
public:
    using Exception::Exception;
};

// Whether a failure is the database's or a file's (exit code 3) rather than a rule's.
bool EsFallaDeBaseOArchivo(const std::exception &e)
{
    // Typed failures are checked first; the message prefix catches database errors that arrive as
    // generic exceptions.
    if (dynamic_cast<const EBDAccessError *>(&e) || dynamic_cast<const EMutualMySQLError *>(&e) ||
        dynamic_cast<const EEntradaSalida *>(&e) || dynamic_cast<const EVersionEsquema *>(&e) ||
        dynamic_cast<const ESessionError *>(&e) || dynamic_cast<const EPlanilla *>(&e) ||
        dynamic_cast<const EFalla *>(&e))
        return true;
    // The service object re-raises the server's failures as "Error de Base de Datos\n<reason>".
    return MensajeDe(e).startsWith(QStringLiteral("Error de Base de Datos"));
}

class TEjecucion
{
public:
    // The dialog seam writes to the same error stream as the rest of the run.
    TEjecucion(const TComando &comando, TEntorno &entorno)
        : c(comando), e(entorno), dialogos(entorno.errores)
    {
    }
    ~TEjecucion()
    {
        // m_anterior is set only once Correr reaches Dialogos::Instalar. The remaining members are
        // then destroyed in reverse order of declaration, so sesion goes before bd is released.
        if (m_anterior)
            Dialogos::Instalar(m_anterior);
        // The service object goes before the session it points to.
        if (m) {
            m = nullptr;
            TNucleoFactory::Liberar();
        }
        if (bd)
            bd->Desconectar();
    }

    int Correr(const QStringList &argumentos);

private:
    void Preparar(const QStringList &argumentos);
    void Ingresar();
    int Comando();

    int CierreEnvio();
    int DeshacerCierreEnvio();
    int Ordenes();
    int Recepcion();
    int Cierre();
    int DeshacerCierre();
    int Saldo();
    int Deudas();

    // Whether the command has the option and the line gives it.
    bool Dada(const QString &nombre) const;
    // Trimmed; empty for an option this command does not define or the line does not give.
    QString Opcion(const QString &nombre) const
    {
        return Dada(nombre) ? p.value(nombre).trimmed() : QString();
    }
    QString PeriodoPedido() const { return LeerPeriodo(Opcion(kPeriodo)); }
    // The employer named by --dependencia: its id and description.
    QPair<QString, QString> DependenciaPedida();
    // The date of --fecha, or the employer's tentative date of that kind.
    QDate FechaPedida(const QString &idDependencia, const QString &periodo,
                      TipoFechaTentativa tipo);
    // The channel named by --medio among those given, its place; ERechazo when none is.
    int MedioPedido(const QList<TMedioCobro> &medios);
    void PeriodoAbierto(const QString &periodo);
    void MostrarSocios(const QString &leyenda, const QList<TSocioCierre> &socios);
    // The progress of a step: a line written over on a terminal, plain lines otherwise.
    TAvanceCobranza Avance(qint64 socios = -1);
    void TerminarAvance();
    // Where the results are written for a person: standard output, or nowhere when the JSON
    // goes there.
    QTextStream &Salida() { return Dada(QStringLiteral("json")) ? m_descarte : e.salida; }
    void Comprobante(const QString &id, const QString &que);

    const TComando &c;
    TEntorno &e;
    TDialogosLote dialogos;
    Dialogos::IDialogos *m_anterior = nullptr;
    QCommandLineParser p;
    QStringList m_archivos;
    std::shared_ptr<CBDAccess> bd;
    std::unique_ptr<TSession> sesion;
    CMutual *m = nullptr;
    QJsonObject resultado;
    QJsonArray comprobantes;
    // True while a progress line written with a carriage return is open on the terminal;
    // TerminarAvance ends it before other output.
    bool m_lineaAvance = false;
    QString m_descartado;
    // Collects what Salida writes when --json is set; that text is never read.
    QTextStream m_descarte{&m_descartado};
};

void TEjecucion::Preparar(const QStringList &argumentos)
{
    // Registers the command's own options, then the common ones; a switch gets no value name.
    for (const QList<TOpcion> *lista : {&c.opciones, &Comunes()})
        for (const TOpcion &o : *lista) {
            if (o.nombre == QLatin1String("help"))
                continue;
            if (o.valor.isEmpty())
                p.addOption(QCommandLineOption(o.nombre, o.descripcion));
            else
                p.addOption(QCommandLineOption(o.nombre, o.descripcion, o.valor));
        }
    p.addOption(
        QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("ayuda")));
    // Options placed after positional arguments are still parsed as options, so a file can come
    // before --periodo.
    p.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // parse treats the first element as the program name, hence the name put in front. An unknown
    // option is reported by its first name; any other failure, such as --periodo with no value,
    // gets the missing-value message.
    if (!p.parse(QStringList{QStringLiteral("orbelia-lote")} + argumentos)) {
        const QStringList desconocidas = p.unknownOptionNames();
        if (!desconocidas.isEmpty())
            throw EUso(QStringLiteral("Opción desconocida para %1: --%2")
                           .arg(c.nombre, desconocidas.first()));
        throw EUso(QStringLiteral("Línea de órdenes inválida para %1: falta el valor de una "
                                  "opción")
                       .arg(c.nombre));
    }
}

bool TEjecucion::Dada(const QString &nombre) const
{
    // Names this command does not define return false without reaching p.isSet.
    for (const QList<TOpcion> *lista : {&c.opciones, &Comunes()})
        for (const TOpcion &o : *lista)
            if (o.nombre == nombre)
                return p.isSet(nombre);
    return false;
}

QPair<QString, QString> TEjecucion::DependenciaPedida()
{
    // An exact id returns at once. Otherwise the trimmed description is compared without regard to
    // case: one match is used, two employers with the same description are refused with a request
    // for the code, and no match is refused.
    const QString pedida = Opcion(kDependencia);
    auto r = TServicioCierres(*m).ListarDependencias();
    QPair<QString, QString> porDescripcion;
    int coincidencias = 0;
    for (const cRecSet *x = r.get(); x; x = x->Siguiente()) {
        const QString id = Valor(x, QStringLiteral("id_analitica"));
        const QString descripcion = Valor(x, QStringLiteral("descripcion"));
        if (id == pedida)
            return {id, descripcion};
        if (descripcion.trimmed().compare(pedida, Qt::CaseInsensitive) == 0) {
            porDescripcion = {id, descripcion};
            ++coincidencias;
        }
    }
    if (coincidencias == 1)
        return porDescripcion;
    if (coincidencias > 1)
        throw ERechazo(
            QStringLiteral("Hay varias dependencias «%1»: indíquela por su código").arg(pedida));
    throw ERechazo(QStringLiteral("No existe la dependencia «%1»").arg(pedida));
}

QDate TEjecucion::FechaPedida(const QString &idDependencia, const QString &periodo,
                              TipoFechaTentativa tipo)
{
    // Correr has already rejected an invalid --fecha, so this returns a valid date.
    if (Dada(kFecha))
        return LeerFecha(Opcion(kFecha));
    try {
        const QDate f = FechaTentativaDependencia(*m, idDependencia, periodo, tipo);
        if (f.isValid())
            return f;
    } catch (const std::exception &x) {
        // Database and file failures pass through for exit code 3; any other failure becomes a
        // refusal that points to --fecha.
        if (EsFallaDeBaseOArchivo(x))
            throw;
        throw ERechazo(ConContexto(QStringLiteral("No se pudieron calcular las fechas de corte"),
                                   MensajeDe(x)) +
                       QStringLiteral(" (indique la fecha con --fecha)"));
    }
    // Reached when the tentative date comes back invalid, meaning the employer has none for the
    // period.
    throw ERechazo(QStringLiteral("La dependencia no tiene fecha tentativa para el período: "
                                  "indique la fecha con --fecha"));
}

int TEjecucion::MedioPedido(const QList<TMedioCobro> &medios)
{
    const QString pedido = Opcion(kMedio);
    QList<int> porDescripcion;
    for (int i = 0; i < medios.size(); ++i) {
        const TMedioCobro &x = medios[i];
        // The first channel in list order that matches by id, by Clave() or as "type:id" wins. For
        // example, a channel of type BCO with id X matches "X" or "BCO:X". Matches by description
        // must be unique.
        if (x.idAnalitica == pedido || x.Clave() == pedido ||
            x.tipoAnalitica + QLatin1Char(':') + x.idAnalitica == pedido)
            return i;
        if (x.descripcion.trimmed().compare(pedido, Qt::CaseInsensitive) == 0)
            porDescripcion << i;
    }
    if (porDescripcion.size() == 1)
        return porDescripcion.first();
    if (porDescripcion.size() > 1)
        throw ERechazo(
            QStringLiteral("Hay varios medios de cobro «%1»: indíquelo por su código").arg(pedido));
    throw ERechazo(QStringLiteral("No existe el medio de cobro «%1»").arg(pedido));
}

void TEjecucion::PeriodoAbierto(const QString &periodo)
{
    // An empty reason means the period is open.
    const QString motivo = TServicioCierres(*m).MotivoPeriodoNoValido(periodo);
    if (!motivo.isEmpty())
        throw ERechazo(motivo);
}

void TEjecucion::MostrarSocios(const QString &leyenda, const QList<TSocioCierre> &socios)
{
    dialogos.Escribir(leyenda);
    for (const TSocioCierre &s : socios)
        dialogos.Escribir(QStringLiteral("  %1 %2").arg(s.codigo, s.nombre));
}

TAvanceCobranza TEjecucion::Avance(qint64 socios)
{
    TAvanceCobranza a;
    // socios >= 0: the step reports positions in a file; the members are counted instead, out
    // of socios when known (not 0).
    auto maximo = std::make_shared<qint64>(std::max<qint64>(socios, 0));
    auto hechos = std::make_shared<qint64>(0);
    auto ultimo = std::make_shared<qint64>(-1);
    a.alLeyenda = [this](const QString &, const QString &leyenda) {
        TerminarAvance();
        dialogos.Escribir(leyenda);
    };
    // Only in file-position mode does the step's own range become the total.
    a.alRango = [maximo, socios](qint64, qint64 hasta) {
        if (socios < 0)
            *maximo = hasta;
    };
    a.alProgreso = [this, maximo, hechos, ultimo, socios](qint64 posicion, const QString &texto) {
        // n is the file position in that mode; otherwise it counts the progress calls.
        const qint64 n = socios < 0 ? posicion : ++*hechos;
        const QString cuenta =
            *maximo > 0 ? QStringLiteral("%1 de %2").arg(n).arg(*maximo) : QString::number(n);
        if (e.terminal) {
            // The carriage return makes each update overwrite the previous one on the same
            // terminal line.
            e.errores << QStringLiteral("\r%1 (%2)").arg(texto, cuenta) << Qt::flush;
            m_lineaAvance = true;
            return;
        }
        // Without a terminal, a plain line every tenth of the way (every hundred members when
        // the total is not known).
        const qint64 paso = *maximo > 0 ? std::max<qint64>(1, *maximo / 10) : 100;
        // With a total of 250, paso is 25, and lines appear at 1, 26, 51 … 226 and at 250. With an
        // unknown total, they appear at 1, 101, 201 and so on.
        if (*ultimo < 0 || n - *ultimo >= paso || n == *maximo) {
            *ultimo = n;
            e.errores << QStringLiteral("Socios: %1").arg(cuenta) << Qt::endl;
        }
    };
    return a;
}

void TEjecucion::TerminarAvance()
{
    if (m_lineaAvance)
        e.errores << Qt::endl;
    m_lineaAvance = false;
}

void TEjecucion::Comprobante(const QString &id, const QString &que)
{
    // No id, no voucher: nothing is added to the result.
    if (id.isEmpty())
        return;
    auto r = m->Consultar(QStringLiteral("select id_tipo_comprob, importe, fecha_contable from "
                                         "comprobantes where id_comprob=") +
                          m->Q(id));
    QJsonObject o;
    o[QStringLiteral("id")] = id;
    o[QStringLiteral("que")] = que;
    // With no row, the entry holds only id and que, and the printed line shows an empty type and
    // amount.
    if (r) {
        o[QStringLiteral("tipo")] = Valor(r.get(), QStringLiteral("id_tipo_comprob"));
        o[QStringLiteral("importe")] = Importe(
            Currency::DesdeTexto(Valor(r.get(), QStringLiteral("importe"))).value_or(Currency()));
        o[QStringLiteral("fecha")] = Valor(r.get(), QStringLiteral("fecha_contable"));
    }
    comprobantes.append(o);
    Salida() << QStringLiteral("%1: comprobante %2 %3 por %4")
                    .arg(que, id, o.value(QStringLiteral("tipo")).toString(),
                         o.value(QStringLiteral("importe")).toString())
             << Qt::endl;
}

void TEjecucion::Ingresar()
{
    // Upper-cased before any lookup, so the user's name is matched in upper case.
    const QString usuario = Opcion(QStringLiteral("usuario")).toUpper();
    // A password the environment already holds is used first; otherwise pedirClave asks, when a
    // prompt is available.
    std::optional<QString> clave = e.clave;
    bd = std::make_shared<CBDAccess>();
    // The connection of the workstation's sesion.ini in the current folder, as the program's.
    sesion = std::make_unique<TSession>(bd);
    // The schema is checked before any user lookup, so a schema mismatch fails with exit code 3
    // before the login.
    VerificarVersionEsquema(*bd);
    // Checks run in order: the user exists, the password is not blank, then the password is
    // verified.
    if (sesion->CodigoUsuario(usuario).isEmpty())
        throw ERechazo(QStringLiteral("El usuario '%1' no existe").arg(usuario));
    if (sesion->PasswordEnBlanco(usuario))
        throw ERechazo(QStringLiteral("Debe actualizar su contraseña para poder ingresar"));
    if (!clave && e.pedirClave)
        clave = e.pedirClave(usuario);
    // With no password and no way to ask for one, the run ends as a usage error.
    if (!clave)
        throw EUso(QStringLiteral("Falta la contraseña: indíquela en ORBELIA_CLAVE o corra el "
                                  "programa en una terminal"));
    bool ingreso = false;
    try {
        ingreso = sesion->Ingresar(usuario, *clave);
    } catch (const ESessionError &x) {
        throw ERechazo(x.Mensaje()); // a password no stored one can be
    }
    if (!ingreso)
        throw ERechazo(QStringLiteral("Contraseña inválida"));
    // The user's employers are given to the session before the permission check, as the screens'
    // login does.
    sesion->AsignarDependencias(sesion->DependenciasDeUsuario(sesion->CodUsuario()));
    // Permission is checked by the form class of the matching screen, so a user runs only steps
    // whose screen the profiles allow.
    if (!sesion->FormHabilitado(c.forma))
        throw ERechazo(QStringLiteral("El usuario %1 no tiene habilitada la opción «%2»")
                           .arg(sesion->NombreCorto(), c.opcion));
    RegistrarFabricaMySQL();
    // The cast returns null if the factory creates an object of another type, and that ends the
    // run as a failure.
    m = dynamic_cast<CMutual *>(TNucleoFactory::Create(QLatin1String(ID_NUCLEO_2)));
    if (!m)
        throw EFalla(QStringLiteral("No se pudo crear el objeto de servicio"));
    m->AsignarBD(bd);
    m->AsignarSesion(sesion.get());
    m->AsignarCarpetaConfiguracion(QDir::currentPath());
    RegistrarProcesadoresCobranza();
    RegistrarListadosCobranza();
}

int TEjecucion::Correr(const QStringList &argumentos)
{
    // codigo starts as Hecho and is overwritten by the step or by the catch that stops it.
    resultado[QStringLiteral("comando")] = c.nombre;
    int codigo = Hecho;
    QString error;
    try {
        Preparar(argumentos);
        // Help is answered before the mandatory checks, so asking a command for help needs no
        // other option.
        if (p.isSet(QStringLiteral("help"))) {
            e.salida << AyudaComando(c);
            return Hecho;
        }
        // Everything the command line says is checked before anything is connected.
        for (const TOpcion &o : c.opciones + Comunes())
            if (o.obligatoria && !Dada(o.nombre))
                throw EUso(
                    QStringLiteral("Falta la opción --%1 (%2)").arg(o.nombre, o.descripcion));
        if (Dada(kPeriodo) && PeriodoPedido().isEmpty())
            throw EUso(QStringLiteral("El período %1 es inválido: se indica como MM/AAAA")
                           .arg(Opcion(kPeriodo)));
        // Both date options are checked before connecting, so later calls to LeerFecha on them
        // return valid dates.
        for (const QString &f : {kFecha, kDeposito})
            if (Dada(f) && !LeerFecha(Opcion(f)).isValid())
                throw EUso(QStringLiteral("La fecha %1 es inválida").arg(Opcion(f)));
        m_archivos = p.positionalArguments();
        if (c.posicionales.isEmpty() && !m_archivos.isEmpty())
            throw EUso(
                QStringLiteral("Argumento de más para %1: %2").arg(c.nombre, m_archivos.first()));
        if (!c.posicionales.isEmpty() && m_archivos.isEmpty())
            throw EUso(QStringLiteral("Falta indicar el archivo de la respuesta"));
        // A missing or unreadable file is an EFalla, giving exit code 3 rather than a usage error.
        for (const QString &a : std::as_const(m_archivos)) {
            const QFileInfo f(a);
            if (!f.exists())
                throw EFalla(QStringLiteral("No se encuentra el archivo %1").arg(a));
            if (!f.isFile() || !f.isReadable())
                throw EFalla(QStringLiteral("No se puede leer el archivo %1").arg(a));
        }
        if (Dada(QStringLiteral("carpeta"))) {
            const QFileInfo f(Opcion(QStringLiteral("carpeta")));
            if (!f.isDir() || !f.isWritable())
                throw EFalla(
                    QStringLiteral("No existe la carpeta %1 o no se puede escribir en ella")
                        .arg(f.filePath()));
        }
        // The spreadsheet need not exist, but its folder must, and the path must not be a folder.
        if (Dada(QStringLiteral("salida"))) {
            const QFileInfo f(Opcion(QStringLiteral("salida")));
            if (!f.absoluteDir().exists())
                throw EFalla(QStringLiteral("No existe la carpeta %1").arg(f.absolutePath()));
            if (f.isDir())
                throw EUso(QStringLiteral("La salida %1 es una carpeta: indique el archivo")
                               .arg(f.filePath()));
        }
        dialogos.respuestaSi = p.isSet(QStringLiteral("si"));
        dialogos.archivosEntrada = m_archivos;
        dialogos.carpetaSalida = Opcion(QStringLiteral("carpeta"));
        // Installed only after every check has passed; the seam it replaces is kept for the
        // destructor.
        m_anterior = Dialogos::Instalar(&dialogos);
        Ingresar();
        codigo = Comando();
    } catch (const EUso &x) {
        codigo = MalUso;
        error = x.Mensaje();
    } catch (const ERechazo &x) {
        codigo = Rechazado;
        error = x.Mensaje();
    } catch (const std::exception &x) {
        codigo = EsFallaDeBaseOArchivo(x) ? Falla : Rechazado;
        error = MensajeDe(x);
    }
    // Closes any open progress line so the error starts on a line of its own.
    TerminarAvance();
    if (!error.isEmpty())
        dialogos.Escribir(QStringLiteral("Error: ") +
                          QString(error).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // A question left unanswered is why the run stopped, whatever the step said after it.
    if (!dialogos.PreguntaSinRespuesta().isEmpty() && codigo != Falla) {
        if (codigo == Hecho)
            codigo = Rechazado;
        const QString texto =
            QStringLiteral("Se detuvo ante la pregunta «%1»: responda con --si para continuar")
                .arg(dialogos.PreguntaSinRespuesta());
        dialogos.Escribir(texto);
        // An error already set is kept, and the JSON shows it rather than the stop message.
        if (error.isEmpty())
            error = texto;
    }
    // The JSON is written once at the end, after all human-readable text has gone to the discard
    // buffer.
    if (p.isSet(QStringLiteral("json"))) {
        resultado[QStringLiteral("codigo")] = codigo;
        resultado[QStringLiteral("comprobantes")] = comprobantes;
        if (!error.isEmpty())
            resultado[QStringLiteral("error")] = error;
        resultado[QStringLiteral("mensajes")] = QJsonArray::fromStringList(dialogos.Mensajes());
        e.salida << QString::fromUtf8(QJsonDocument(resultado).toJson(QJsonDocument::Indented));
    }
    e.salida.flush();
    e.errores.flush();
    return codigo;
}

int TEjecucion::Comando()
{
    const QString &n = c.nombre;
    if (n == QLatin1String("cierre-envio"))
        return CierreEnvio();
    if (n == QLatin1String("deshacer-cierre-envio"))
        return DeshacerCierreEnvio();
    if (n == QLatin1String("ordenes"))
        return Ordenes();
    if (n == QLatin1String("recepcion"))
        return Recepcion();
    if (n == QLatin1String("cierre"))
        return Cierre();
    if (n == QLatin1String("deshacer-cierre"))
        return DeshacerCierre();
    if (n == QLatin1String("saldo"))
        return Saldo();
    if (n == QLatin1String("deudas"))
        return Deudas();
    // Reached only if a command is in the table but not in this dispatch.
    throw EUso(QStringLiteral("Comando desconocido: %1").arg(n));
}

// ---- the closings ----

int TEjecucion::CierreEnvio()
{
    // The order is employer, period, open-period check, then date, so a wrong name or period is
    // refused before a tentative date is computed.
    const auto [dep, descripcion] = DependenciaPedida();
    const QString periodo = PeriodoPedido();
    PeriodoAbierto(periodo);
    const QDate fecha = FechaPedida(dep, periodo, TipoFechaTentativa::Envio);
    TServicioCierres s(*m);
    try {
        if (!s.CierreEnvioInformacion(dep, periodo, fecha))
            return Rechazado; // the question was not answered
    } catch (const EMutualCierreError &x) {
        if (EsFallaDeBaseOArchivo(x))
            throw;
        throw ERechazo(ConContexto(
            QStringLiteral("No se pudo realizar el cierre de envío de información"), x.Mensaje()));
    }
    // The cut is read after the closing to find its voucher; with no row, no voucher is listed.
    auto corte = s.CorteDependencia(dep, periodo);
    resultado[QStringLiteral("dependencia")] = dep;
    resultado[QStringLiteral("periodo")] = periodo;
    resultado[QStringLiteral("fecha")] = FechaATexto(fecha);
    Salida() << QStringLiteral("Cierre de envío de información de %1 del período %2 realizado "
                               "el %3")
                    .arg(descripcion, PeriodoAMesAnio(periodo), FechaATexto(fecha))
             << Qt::endl;
    if (corte)
        Comprobante(Valor(corte.get(), QStringLiteral("comprob_envio")),
                    QStringLiteral("Aplicación de saldos a favor"));
    return Hecho;
}

int TEjecucion::DeshacerCierreEnvio()
{
    const auto [dep, descripcion] = DependenciaPedida();
    const QString periodo = PeriodoPedido();
    PeriodoAbierto(periodo);
    try {
        TServicioCierres(*m).DeshacerCierreEnvio(dep, periodo);
    } catch (const std::exception &x) {
        if (EsFallaDeBaseOArchivo(x))
            throw;
        throw ERechazo(ConContexto(
            QStringLiteral("No se pudo deshacer el cierre de envío de información"), MensajeDe(x)));
    }
    resultado[QStringLiteral("dependencia")] = dep;
    resultado[QStringLiteral("periodo")] = periodo;
    Salida() << QStringLiteral("Cierre de envío de información de %1 del período %2 deshecho")
                    .arg(descripcion, PeriodoAMesAnio(periodo))
             << Qt::endl;
    return Hecho;
}

int TEjecucion::Cierre()
{
    const auto [dep, descripcion] = DependenciaPedida();
    const QString periodo = PeriodoPedido();
    PeriodoAbierto(periodo);
    const QDate fecha = FechaPedida(dep, periodo, TipoFechaTentativa::CierreCobranza);
    TCierreCobranza cierre(*m, dep, periodo, fecha);
    QString motivo;
    // Only a terminal shows the stages, on one line that is overwritten.
    cierre.OnEtapa = [this](int etapa) {
        if (!e.terminal)
            return;
        e.errores << QStringLiteral("\rCierre de cobranza: etapa %1 de 8").arg(etapa) << Qt::flush;
        m_lineaAvance = true;
    };
    // Members with money in advance load always stop the closing: they are listed and the reason
    // is stored, and no question is asked, so --si does not get past it.
    cierre.OnSociosCargaAnticipada = [&](const QList<TSocioCierre> &socios, bool &abortar) {
        TerminarAvance();
        MostrarSocios(QStringLiteral("Los siguientes socios registran saldo en Carga Anticipada "
                                     "de Cobranza:"),
                      socios);
        motivo = QStringLiteral("Debe analizar y resolver la situación de estos socios antes de "
                                "realizar el cierre");
        abortar = true;
    };
    cierre.OnSociosACobrar = [&](const QList<TSocioCierre> &socios, bool &abortar) {
        TerminarAvance();
        MostrarSocios(QStringLiteral("Los siguientes socios registran saldo a cobrar:"), socios);
        // Asked through the batch dialogs: --si answers Sí and the closing goes on; without it the
        // answer is No, the question is recorded as unanswered and the closing stops.
        abortar =
            dialogos.Mensaje(QStringLiteral("Si continua con el cierre se revertirán los "
                                            "asientos correspondientes. ¿Desea continuar?"),
                             QStringLiteral("Socios con Saldo A Cobrar"), Dialogos::Icono::Pregunta,
                             Dialogos::Botones::SiNo) != Dialogos::Respuesta::Si;
    };
    try {
        cierre.EjecutarCierre();
    } catch (const ECierreCobranza &x) {
        throw ERechazo(x.Mensaje());
    } catch (const std::exception &x) {
        if (EsFallaDeBaseOArchivo(x))
            throw;
        throw ERechazo(
            ConContexto(QStringLiteral("No se pudo realizar el cierre de cobranza"), MensajeDe(x)));
    }
    TerminarAvance();
    // When the closing did not finish, a stored reason means the advance-load stop; otherwise a
    // question stopped it, and Correr adds the message naming that question.
    if (cierre.Estado() != TCierreCobranza::Terminado) {
        if (!motivo.isEmpty())
            throw ERechazo(motivo);
        return Rechazado; // a question was not answered
    }
    resultado[QStringLiteral("dependencia")] = dep;
    resultado[QStringLiteral("periodo")] = periodo;
    resultado[QStringLiteral("fecha")] = FechaATexto(fecha);
    Salida() << QStringLiteral("Cierre de cobranza de %1 del período %2 realizado el %3")
                    .arg(descripcion, PeriodoAMesAnio(periodo), FechaATexto(fecha))
             << Qt::endl;
    Comprobante(cierre.Comprobante(), QStringLiteral("Cierre de cobranza"));
    return Hecho;
}

int TEjecucion::DeshacerCierre()
{
    const auto [dep, descripcion] = DependenciaPedida();
    const QString periodo = PeriodoPedido();
    PeriodoAbierto(periodo);
    try {
        TServicioCierres(*m).DeshacerCierreCobranza(dep, periodo);
    } catch (const std::exception &x) {
        if (EsFallaDeBaseOArchivo(x))
            throw;
        throw ERechazo(
            ConContexto(QStringLiteral("No se pudo deshacer el cierre de cobranza"), MensajeDe(x)));
    }
    resultado[QStringLiteral("dependencia")] = dep;
    resultado[QStringLiteral("periodo")] = periodo;
    Salida() << QStringLiteral("Cierre de cobranza de %1 del período %2 deshecho")
                    .arg(descripcion, PeriodoAMesAnio(periodo))
             << Qt::endl;
    return Hecho;
}

// ---- orders ----

int TEjecucion::Ordenes()
{
    const auto [dep, descripcion] = DependenciaPedida();
    const QString periodo = PeriodoPedido();
    TOrdenCobranza o(*m);
    // Prepared with the system date, then the period and the date are set in that order; each
    // returns a reason when it refuses.
    o.Preparar(m->FechaSistema());
    if (const QString motivo = o.CambiarPeriodo(periodo); !motivo.isEmpty())
        throw ERechazo(motivo);
    if (const QString motivo = o.CambiarFecha(LeerFecha(Opcion(kFecha))); !motivo.isEmpty())
        throw ERechazo(motivo);
    // The lists are loaded before the employer, rule set and channel lookups below.
    o.CargarDependencias();
    o.CargarMedios();
    o.CargarOrdenesGeneradas();
    o.CargarJuegosReglas();
    int d = -1;
    for (int i = 0; i < o.Dependencias().size(); ++i)
        if (o.Dependencias()[i].id == dep)
            d = i;
    if (d < 0)
        throw ERechazo(o.MotivoDependenciaNoOfrecida(dep, descripcion));
    const QString juegoPedido = Opcion(QStringLiteral("juego-reglas"));
    QString juego;
    // Several rows matching the same id are accepted; matches with different ids are refused.
    for (const TFilaJuegoReglas &j : o.JuegosReglas())
        if (j.id == juegoPedido ||
            j.descripcion.trimmed().compare(juegoPedido, Qt::CaseInsensitive) == 0) {
            if (!juego.isEmpty() && juego != j.id)
                throw ERechazo(QStringLiteral("Hay varios juegos de reglas «%1»: indíquelo por su "
                                              "código")
                                   .arg(juegoPedido));
            juego = j.id;
        }
    if (juego.isEmpty())
        throw ERechazo(QStringLiteral("No existe el juego de reglas «%1»").arg(juegoPedido));
    // A single index when --medio is given; otherwise every channel, in list order.
    QList<int> medios;
    if (Dada(kMedio))
        medios << MedioPedido(o.Medios());
    else
        for (int i = 0; i < o.Medios().size(); ++i)
            medios << i;
    // The --deposito date is validated and written for this employer before the deposit check
    // below reads it.
    if (Dada(kDeposito)) {
        // What the screen asks on a double click on the employer.
        const QDate deposito = LeerFecha(Opcion(kDeposito));
        if (const QString motivo = o.ValidarFechaDeposito(deposito); !motivo.isEmpty())
            throw ERechazo(motivo);
        o.ActualizarFechaDeposito(d, deposito);
    }
    if (!o.FechasDepositoValidas({d}))
        throw ERechazo(QStringLiteral("No se pudo generar la cobranza. Verifique las fechas de "
                                      "depósito de sueldos de las dependencias (--deposito)"));
    // A false result ends the run as a refusal without throwing.
    if (!o.Generar(d, juego, Avance()))
        return Rechazado;
    TerminarAvance();
    // Listed on the error stream and also kept in the JSON under problemas_cbu.
    if (!o.ProblemasCbu().isEmpty()) {
        dialogos.Escribir(QStringLiteral("Los siguientes socios tienen problemas con la CBU:"));
        for (const QString &s : o.ProblemasCbu())
            dialogos.Escribir(QStringLiteral("  ") + s);
        dialogos.Escribir(QStringLiteral("No se enviarán débitos a banco para estos socios"));
    }
    // Empty when --carpeta is absent.
    o.AsignarCarpetaEnvio(Opcion(QStringLiteral("carpeta")));
    QJsonArray ordenes;
    int enviadas = 0;
    for (int medio : std::as_const(medios)) {
        // Filtering to this employer and channel comes before HayParaEnviar, so a channel with
        // nothing to send is skipped.
        o.Filtrar({d}, {medio});
        if (!o.HayParaEnviar(medio))
            continue;
        const TMedioCobro &canal = o.Medios()[medio];
        bool enviado = false;
        try {
            enviado = o.Enviar(medio, d, Avance());
        } catch (const EProcesadorCobranzaFactory &) {
            throw ERechazo(QStringLiteral("No se pudo procesar la cobranza. No se encuentra el "
                                          "procesador para este medio de cobranza"));
        } catch (const std::exception &x) {
            if (EsFallaDeBaseOArchivo(x))
                throw;
            throw ERechazo(
                ConContexto(QStringLiteral("No se pudo procesar la cobranza"), MensajeDe(x)));
        }
        TerminarAvance();
        // The first channel that fails ends the run. Orders already sent are then reported only
        // under comprobantes, because the order list goes into resultado after the loop.
        if (!enviado)
            return Rechazado; // stopped by a question, or the processor said why
        const auto &u = o.UltimoEnvio();
        ++enviadas;
        QJsonObject j;
        j[QStringLiteral("medio")] = canal.descripcion;
        j[QStringLiteral("orden")] = u.numero;
        j[QStringLiteral("comprobante")] = u.idComprob;
        j[QStringLiteral("socios")] = u.lineas;
        j[QStringLiteral("importe")] = Importe(u.total);
        j[QStringLiteral("archivos")] = QJsonArray::fromStringList(u.archivos);
        ordenes.append(j);
        Salida() << QStringLiteral("Orden %1 por %2: %3 líneas por %4")
                        .arg(u.numero, canal.descripcion)
                        .arg(u.lineas)
                        .arg(Importe(u.total))
                 << Qt::endl;
        for (const QString &a : u.archivos)
            Salida() << QStringLiteral("  archivo %1").arg(a) << Qt::endl;
        Comprobante(u.idComprob, QStringLiteral("Orden de cobranza por %1").arg(canal.descripcion));
    }
    resultado[QStringLiteral("dependencia")] = dep;
    resultado[QStringLiteral("periodo")] = periodo;
    resultado[QStringLiteral("ordenes")] = ordenes;
    resultado[QStringLiteral("problemas_cbu")] = QJsonArray::fromStringList(o.ProblemasCbu());
    // resultado is filled first, so the JSON shows the empty order list next to the refusal.
    if (enviadas == 0)
        throw ERechazo(QStringLiteral("No hay socios para incluir en la orden de cobranza"));
    return Hecho;
}

// ---- intake ----

int TEjecucion::Recepcion()
{
    // Intake takes no employer; the channel and the files from the command line decide what is
    // loaded.
    const QString periodo = PeriodoPedido();
    TIngresoCobranza i(*m);
    i.Preparar(m->FechaSistema());
    if (const QString motivo = i.CambiarPeriodo(periodo); !motivo.isEmpty())
        throw ERechazo(motivo);
    i.CargarMedios();
    const int medio = MedioPedido(i.Medios());
    i.ElegirMedio(medio);
    // A copy, kept for the messages after loading and saving.
    const TMedioCobro canal = i.Medios()[medio];
    try {
        // Avance(0) counts members against an unknown total, so without a terminal a line appears
        // every hundred.
        i.Cargar(Avance(0));
    } catch (const EProcesadorCobranzaFactory &) {
        throw ERechazo(QStringLiteral("No se pudo procesar la cobranza. No se encuentra el "
                                      "procesador para este medio de cobranza"));
    } catch (const std::exception &x) {
        if (EsFallaDeBaseOArchivo(x))
            throw;
        throw ERechazo(ConContexto(QStringLiteral("No se pudo cargar la cobranza"), MensajeDe(x)));
    }
    TerminarAvance();
    // The result per member, as the screen lists it.
    QJsonArray filas;
    QMap<QString, int> porResultado;
    qint64 esperado = 0, cobrado = 0;
    int aplicadas = 0;
    // Every row is printed and goes into the JSON; only rows marked aplicar count toward the
    // totals and the count per result.
    for (const TFilaCobranza &f : i.Filas()) {
        QJsonObject j;
        j[QStringLiteral("socio")] = f.idSocio;
        j[QStringLiteral("nombre")] = f.nombre;
        j[QStringLiteral("resultado")] = f.Resultado();
        j[QStringLiteral("esperado")] = Importe(f.esperado);
        j[QStringLiteral("cobrado")] = Importe(f.cobrado);
        j[QStringLiteral("observaciones")] = f.observaciones;
        j[QStringLiteral("aplicar")] = f.aplicar;
        filas.append(j);
        Salida() << QStringLiteral("%1 %2 %3 esperado %4 cobrado %5%6%7")
                        .arg(f.idSocio, f.nombre.leftJustified(30), f.Resultado().leftJustified(9),
                             Importe(f.esperado), Importe(f.cobrado),
                             f.observaciones.isEmpty() ? QString()
                                                       : QStringLiteral(" ") + f.observaciones,
                             f.aplicar ? QString() : QStringLiteral(" (no se graba)"))
                 << Qt::endl;
        if (f.aplicar) {
            ++aplicadas;
            ++porResultado[f.Resultado()];
            // Totals are summed in cents as qint64 and converted once at the end; for example,
            // 10.50 and 0.25 add as 1050 + 25 = 1075, shown as 10.75.
            esperado += f.esperado.Centavos();
            cobrado += f.cobrado.Centavos();
        }
    }
    resultado[QStringLiteral("medio")] = canal.descripcion;
    resultado[QStringLiteral("periodo")] = periodo;
    resultado[QStringLiteral("filas")] = filas;
    resultado[QStringLiteral("socios")] = aplicadas;
    resultado[QStringLiteral("esperado")] = Importe(Currency::DesdeCentavos(esperado));
    resultado[QStringLiteral("cobrado")] = Importe(Currency::DesdeCentavos(cobrado));
    QJsonObject cuenta;
    for (auto it = porResultado.cbegin(); it != porResultado.cend(); ++it)
        cuenta[it.key().isEmpty() ? QStringLiteral("sin resultado") : it.key()] = it.value();
    resultado[QStringLiteral("por_resultado")] = cuenta;
    // Checked before --revisar, so a review also fails when the result could not be saved. The
    // reason is the last error message shown, if there is one.
    if (!i.PuedeGrabar())
        throw ERechazo(dialogos.Errores().isEmpty()
                           ? QStringLiteral("No hay una cobranza para grabar")
                           : ConContexto(QStringLiteral("No se pudo cargar la cobranza"),
                                         dialogos.Errores().last()));
    if (Dada(QStringLiteral("revisar"))) {
        resultado[QStringLiteral("grabada")] = false;
        Salida() << QStringLiteral("Cobranza de %1 cargada y no grabada (--revisar)")
                        .arg(canal.descripcion)
                 << Qt::endl;
        return Hecho;
    }
    try {
        // Progress counts members against the number of rows; for example, 500 rows give a plain
        // line every 50.
        i.Grabar(Avance(qint64(i.Filas().size())));
    } catch (const std::exception &x) {
        if (EsFallaDeBaseOArchivo(x))
            throw;
        throw ERechazo(ConContexto(QStringLiteral("No se pudo grabar la cobranza"), MensajeDe(x)));
    }
    TerminarAvance();
    resultado[QStringLiteral("grabada")] = true;
    Salida() << QStringLiteral("Cobranza de %1 grabada: %2 socios, esperado %3, cobrado %4")
                    .arg(canal.descripcion)
                    .arg(aplicadas)
                    .arg(Importe(Currency::DesdeCentavos(esperado)),
                         Importe(Currency::DesdeCentavos(cobrado)))
             << Qt::endl;
    Comprobante(i.UltimaCobranza(), QStringLiteral("Cobranza de %1").arg(canal.descripcion));
    return Hecho;
}

// ---- balances ----

int TEjecucion::Saldo()
{
    const QString codigo = Opcion(QStringLiteral("socio"));
    auto socio = TServicioSocios(*m).BuscarSocio(codigo);
    if (!socio)
        throw ERechazo(QStringLiteral("No existe el socio %1").arg(codigo));
    // Follows the screen's order: load the account types, select the initial one, then choose the
    // member.
    TConsultaSaldos consulta(*m, TVarianteSaldos::Socio);
    consulta.CargarTiposAnalitica();
    consulta.SeleccionarTipoInicial();
    consulta.ElegirAnalitica(codigo, Valor(socio.get(), QStringLiteral("descripcion")));
    try {
        consulta.CargarSaldos();
    } catch (const std::exception &x) {
        if (EsFallaDeBaseOArchivo(x))
            throw;
        throw ERechazo(
            ConContexto(QStringLiteral("No se pudieron calcular los saldos"), MensajeDe(x)));
    }
    Salida() << QStringLiteral("Socio %1 %2").arg(codigo, consulta.Nombre()) << Qt::endl;
    QJsonArray cuentas;
    for (const TSaldoCuenta &s : consulta.Saldos()) {
        // Fixed-width columns line up the plain-text listing; the JSON gets the same amounts
        // without padding.
        Salida() << QStringLiteral("%1 %2 debe %3 haber %4 saldo %5")
                        .arg(s.cuenta.leftJustified(10), s.descripcion.leftJustified(36),
                             Importe(s.debe).rightJustified(12),
                             Importe(s.haber).rightJustified(12),
                             Importe(s.Saldo()).rightJustified(12))
                 << Qt::endl;
        QJsonObject j;
        j[QStringLiteral("cuenta")] = s.cuenta;
        j[QStringLiteral("descripcion")] = s.descripcion;
        j[QStringLiteral("debe")] = Importe(s.debe);
        j[QStringLiteral("haber")] = Importe(s.haber);
        j[QStringLiteral("saldo")] = Importe(s.Saldo());
        cuentas.append(j);
    }
    Salida() << QStringLiteral("Total %1").arg(Importe(consulta.Total())) << Qt::endl;
    resultado[QStringLiteral("socio")] = codigo;
    resultado[QStringLiteral("nombre")] = consulta.Nombre();
    resultado[QStringLiteral("cuentas")] = cuentas;
    resultado[QStringLiteral("total")] = Importe(consulta.Total());
    return Hecho;
}

// ---- the debt listing ----

int TEjecucion::Deudas()
{
    const auto [dep, descripcion] = DependenciaPedida();
    const QString periodo = PeriodoPedido();
    // This listing validates the period with its own rule instead of PeriodoAbierto.
    if (const QString error = TListadoDeudas::ErrorPeriodo(*m, periodo); !error.isEmpty())
        throw ERechazo(error);
    QString ruta = Opcion(QStringLiteral("salida"));
    // As the save dialogs do, the workbook gets its extension when it has none.
    if (QFileInfo(ruta).suffix().isEmpty())
        ruta += QStringLiteral(".xlsx");
    TListadoDeudas listado(*m, dep, periodo, Dada(QStringLiteral("solo-problemas")));
    int leidos = 0;
    // The row callback only counts rows and shows progress on a terminal; it does not change the
    // listing.
    listado.Generar({}, [&](const TFilaListadoDeudas &f) {
        ++leidos;
        if (e.terminal) {
            e.errores << QStringLiteral("\rSocio %1 (%2)").arg(f.codigo).arg(leidos) << Qt::flush;
            m_lineaAvance = true;
        }
    });
    TerminarAvance();
    // A failure to write is classed by EsFallaDeBaseOArchivo, so EPlanilla ends the run with exit
    // code 3.
    listado.GuardarPlanilla(ruta);
    resultado[QStringLiteral("dependencia")] = dep;
    resultado[QStringLiteral("periodo")] = periodo;
    resultado[QStringLiteral("archivo")] = QFileInfo(ruta).absoluteFilePath();
    resultado[QStringLiteral("socios")] = int(listado.Filas().size());
    resultado[QStringLiteral("deuda_total")] = Importe(listado.TotalDeuda());
    resultado[QStringLiteral("deuda_periodo")] = Importe(listado.TotalPeriodo());
    Salida() << QStringLiteral("Listado de deudas de %1 del período %2: %3 socios, deuda %4, del "
                               "período %5, en %6")
                    .arg(descripcion, PeriodoAMesAnio(periodo))
                    .arg(listado.Filas().size())
                    .arg(Importe(listado.TotalDeuda()), Importe(listado.TotalPeriodo()),
                         QFileInfo(ruta).absoluteFilePath())
             << Qt::endl;
    return Hecho;
}

} // namespace

QString Ayuda(const QString &comando)
{
    // An empty name gives the general help; an unknown name gives an empty string, which the
    // caller reports as an unknown command.
    if (!comando.isEmpty()) {
        const TComando *c = BuscarComando(comando);
        return c ? AyudaComando(*c) : QString();
    }
    QString t =
        QStringLiteral("Uso: orbelia-lote COMANDO --usuario USUARIO [opciones]\n\n") +
        Ajustar(QStringLiteral(
            "Corre un paso del ciclo mensual de cobranza sin pantallas, con las mismas reglas, "
            "permisos y mensajes que el programa. La conexión se toma del sesion.ini de la "
            "carpeta actual; la contraseña, de ORBELIA_CLAVE o se pide en la terminal.")) +
        QStringLiteral("\n\nComandos:\n");
    for (const TComando &c : Comandos())
        t += QStringLiteral("  %1 %2\n").arg(c.nombre.leftJustified(22), c.resumen);
    t += QStringLiteral("\n«orbelia-lote COMANDO --help» muestra las opciones de cada comando.\n") +
         Ajustar(kCodigos) + QLatin1Char('\n');
    return t;
}

int Ejecutar(const QStringList &argumentos, TEntorno &entorno)
{
    // With no arguments, the general help goes to the error stream and the run ends as a usage
    // error.
    if (argumentos.isEmpty()) {
        entorno.errores << Ayuda() << Qt::flush;
        return MalUso;
    }
    const QString primero = argumentos.first();
    // Help can be asked with --help, -h or ayuda, optionally followed by a command name.
    if (primero == QLatin1String("--help") || primero == QLatin1String("-h") ||
        primero == QLatin1String("ayuda")) {
        const QString ayuda = Ayuda(argumentos.value(1));
        if (ayuda.isEmpty()) {
            entorno.errores << QStringLiteral("Comando desconocido: %1").arg(argumentos.value(1))
                            << Qt::endl;
            return MalUso;
        }
        entorno.salida << ayuda << Qt::flush;
        return Hecho;
    }
    const TComando *c = BuscarComando(primero);
    if (!c) {
        entorno.errores << QStringLiteral("Comando desconocido: %1\n\n").arg(primero) << Ayuda()
                        << Qt::flush;
        return MalUso;
    }
    TEjecucion ejecucion(*c, entorno);
    // The command name is dropped; the rest is parsed by Correr.
    return ejecucion.Correr(argumentos.mid(1));
}

} // namespace Lote
