/*
 * Reads, searches, inserts and updates members in socios through the service object m, keeps the
 * active member, and handles the other discounts, presented forms, debit registrations and
 * commitments by month. Searches share one projection of the member row with its computed age and
 * employer description, and LlenarSocio turns such a row into a cSocio, possibly writing back an
 * expired level. Inserts and updates build their columns from Valores; the same list gives
 * ExpresionImagen, the text image read with a row for editing and compared again under lock by
 * VerificarSinCambios before a write. Writes that carry an audit copy or a change log run inside
 * m.EjecutarEnTransaccion.
 */
#include "members/UServicioSocios.h"

#include <algorithm>

#include "core/uFunciones.h"
#include "core/uPeriodo.h"
#include "data/uSQL.h"
#include "members/USocioActivo.h"

#include <QMap>

namespace {

// Age in whole years: the year difference minus one while today's "mm-dd" sorts before that of the
// birth date, the comparison giving 1 or 0. Example: born on 15 June, on 14 June forty years later
// the result is 40 - 1 = 39, and 40 from the next day.
const QString kColumnas = QStringLiteral(
    "select s.*, (year(curdate()) - year(s.fecha_nacimiento)) - "
    "(right(curdate(), 5) < right(s.fecha_nacimiento, 5)) as edad, d.descripcion as descri");
// An inner join, so a member whose employer has no row in dependen is never found by these
// searches.
const QString kDesde =
    QStringLiteral(" from socios s join dependen d on (d.id_analitica = s.iddependencia) ");
const QString kProyeccion = kColumnas + kDesde;

// Integer columns take non-numeric text as 0.
QString Entero(const QString &texto)
{
    // Example: " 12 " gives "12", while "abc", blank text or a number beyond int all give "0", so
    // such a column is written as 0 and never as NULL.
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return QString::number(ok ? v : 0);
}

QString Booleano(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

QString Columna(const cRecSet *fila, const QString &col)
{
    // Checks Tiene first, so a row that lacks the column reads as empty rather than going through
    // Valor.
    return fila->Tiene(col) ? fila->Valor(col) : QString();
}

// "dd/mm/yyyy" as the data layer returns dates; anything else is no date.
QDate Fecha(const cRecSet *fila, const QString &col)
{
    // Only the first ten characters are parsed, so a trailing time is ignored; text in another
    // shape gives an invalid date, which isNull reports like an absent one.
    const QString t = Columna(fila, col);
    return t.isEmpty() ? QDate() : QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// ---- searches ----

PRecSet TServicioSocios::BuscarSocio(const QString &codigo)
{
    // At most one row, since the member code is matched exactly; none when the code has no row.
    return m.Consultar(kProyeccion + QStringLiteral("where s.id_analitica = ") + m.Q(codigo));
}

PRecSet TServicioSocios::BuscarSocioParaEditar(const QString &codigo)
{
    // The image is computed by the server from the row as read, so the caller holds the values it
    // started editing from, to pass back to VerificarSinCambios.
    return m.Consultar(kColumnas + QStringLiteral(", ") + ExpresionImagen() +
                       QStringLiteral(" as imagen") + kDesde +
                       QStringLiteral("where s.id_analitica = ") + m.Q(codigo));
}

QString TServicioSocios::PatronNombre(const QString &texto)
{
    // Splits on spaces, dropping empty pieces, escapes LIKE wildcards in each word and ends each
    // with %. Example: "gar  ju" gives "gar% ju%", which matches "GARCIA JUAN": the name must
    // start with the first word, and each later word must follow a space further on.
    const QStringList palabras = texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString patron;
    for (int i = 0; i < palabras.size(); ++i) {
        if (i > 0)
            patron += QLatin1Char(' ');
        patron += EscaparLike(palabras[i]) + QLatin1Char('%');
    }
    // Not upper-cased here: the collation compares without case, and Qt's upper case of "ß"
    // is "SS", which the stored "ß" does not match.
    return patron;
}

// Ordered by surname and name whatever the pattern matched.
PRecSet TServicioSocios::BuscarSociosPorNombre(const QString &texto)
{
    // No leading wildcard: the display name starts with the first word, so the index on it
    // serves the search.
    return m.Consultar(kProyeccion + QStringLiteral("where s.descripcion like ") +
                       m.Q(PatronNombre(texto)) + QStringLiteral(" order by s.apellido, s.nombre"));
}

PRecSet TServicioSocios::BuscarSociosPorLegajo(const QString &texto)
{
    // File numbers ending with the text are those whose reversed number starts with the
    // reversed text: a range of the reversed-number index. The server reverses characters, so
    // the text is reversed by code points, never splitting a surrogate pair.
    QList<uint> puntos = texto.toUcs4();
    // Example: "123" becomes "321", and the pattern "321%" finds the stored "321009", that is file
    // number "900123".
    std::reverse(puntos.begin(), puntos.end());
    const QString invertido =
        QString::fromUcs4(reinterpret_cast<const char32_t *>(puntos.constData()), puntos.size());
    return m.Consultar(kProyeccion + QStringLiteral("where s.legajo_invertido like ") +
                       m.Q(EscaparLike(invertido) + QLatin1Char('%')) +
                       QStringLiteral(" order by s.apellido, s.nombre"));
}

// ---- the record ----

std::unique_ptr<cSocio> TServicioSocios::CargarSocio(const QString &codigo)
{
    // A code without a row gives nullptr; loading may also write to the member through
    // LlenarSocio.
    auto fila = BuscarSocio(codigo);
    if (!fila)
        return nullptr;
    auto socio = std::make_unique<cSocio>();
    LlenarSocio(*socio, fila.get());
    return socio;
}

void TServicioSocios::LlenarSocio(cSocio &s, const cRecSet *f)
{
    // Required columns are read with Valor; the optional ones (level, age, sex, the check flag,
    // the bank account type) go through Columna so rows lacking them still load. The result
    // depends on the database beyond the row: it may read a cached abbreviation and the employer's
    // certification setting, and may reset the stored level.
    s.codigo = Valor(f, QStringLiteral("id_analitica"));
    s.legajo = Valor(f, QStringLiteral("legajo"));
    s.nombre = Valor(f, QStringLiteral("nombre"));
    s.apellido = Valor(f, QStringLiteral("apellido"));
    s.idAnalitica = s.codigo;
    s.dependencia = Valor(f, QStringLiteral("iddependencia"));
    s.aOrdenDe = Valor(f, QStringLiteral("a_orden_de"));
    s.cuil = Valor(f, QStringLiteral("cuil"));
    s.nroDocumento = Valor(f, QStringLiteral("nro_documento"));
    s.tipoDocumento = Valor(f, QStringLiteral("id_tipo_documento"));
    // The abbreviation is cached under a key per document type, so each type is queried at most
    // once while the cache keeps it.
    s.abrevTipoDocumento =
        s.tipoDocumento.isEmpty()
            ? QString()
            : m.ValorCacheado(QStringLiteral("tipo_documento.abreviatura.") + s.tipoDocumento,
                              QStringLiteral("select abreviatura from tipo_documento where "
                                             "id_tipo_documento = ") +
                                  m.Q(s.tipoDocumento));
    s.descripcion = Valor(f, QStringLiteral("descripcion"));
    s.estado = Valor(f, QStringLiteral("id_estado"));
    s.cbu1 = Valor(f, QStringLiteral("cbu1"));
    s.cbu2 = Valor(f, QStringLiteral("cbu2"));
    s.observaciones = Valor(f, QStringLiteral("observaciones"));
    s.fechaIngreso = Fecha(f, QStringLiteral("fecha_ingreso"));
    s.fechaBaja = Fecha(f, QStringLiteral("fecha_baja"));
    s.fechaCertificacion = Fecha(f, QStringLiteral("fecha_certificacion"));
    // NULL reads as no amount.
    s.sueldoBruto =
        Currency::DesdeTexto(Valor(f, QStringLiteral("sueldobruto"))).value_or(Currency());
    s.aprobado = Currency::DesdeTexto(Valor(f, QStringLiteral("aprobado"))).value_or(Currency());
    // An empty or non-numeric level reads as 0, which skips the certification check below.
    s.nivel = Columna(f, QStringLiteral("nivel")).toInt();

    // A certified level lasts until its certification date.
    if (s.nivel > 0 && UtilizaCertificaciones(s.dependencia)) {
        // A member with a level but no certification date counts as expired; otherwise the
        // server's clock decides, not the client's.
        bool vencida = s.fechaCertificacion.isNull();
        if (!vencida)
            vencida = m.ConsultarValor(QStringLiteral("select now() > ") +
                                       m.Q(m.FechaSQL(s.fechaCertificacion))) == QLatin1String("1");
        if (vencida) {
            // The reset is written while loading, moving the old level into nivel_anterior without
            // keeping it for a closing, and the loaded object then shows level 0.
            CambiarNivelSocio(s.codigo, 0, false);
            s.nivel = 0;
        }
    }

    s.edad = Columna(f, QStringLiteral("edad")).toInt();
    s.sexo = Columna(f, QStringLiteral("sexo"));

    // A member marked for checking is flagged at once and the column checks below are skipped.
    if (Columna(f, QStringLiteral("verificar_datos")) == QLatin1String("1")) {
        s.FaltanDatos = true;
        return;
    }
    // Values are trimmed before testing, so a value of spaces counts as missing while "0" counts
    // as present.
    static const QStringList antes = {QStringLiteral("nombre"),
                                      QStringLiteral("apellido"),
                                      QStringLiteral("descripcion"),
                                      QStringLiteral("id_tipo_documento"),
                                      QStringLiteral("nro_documento"),
                                      QStringLiteral("fecha_nacimiento"),
                                      QStringLiteral("sexo"),
                                      QStringLiteral("domicilio"),
                                      QStringLiteral("id_localidad"),
                                      QStringLiteral("codigo_postal"),
                                      QStringLiteral("telefono_p"),
                                      QStringLiteral("iddependencia"),
                                      QStringLiteral("legajo"),
                                      QStringLiteral("telefono_l"),
                                      QStringLiteral("id_tipo_empleado"),
                                      QStringLiteral("cuil"),
                                      QStringLiteral("sueldobruto"),
                                      QStringLiteral("dia_cobro")};
    static const QStringList despues = {
        QStringLiteral("cobra_adelanto"), QStringLiteral("nivel"),
        QStringLiteral("aprobado"),       QStringLiteral("debito_autorizado"),
        QStringLiteral("lugar_trabajo"),  QStringLiteral("id_tipo_socio"),
        QStringLiteral("fecha_ingreso"),  QStringLiteral("id_motivo_alta")};
    auto completos = [&](const QStringList &cols) {
        for (const QString &c : cols)
            if (Columna(f, c).trimmed().isEmpty())
                return false;
        return true;
    };
    bool completo = completos(antes);
    const QString tipoCuenta = Columna(f, QStringLiteral("tipo_cuenta_banco"));
    // Only tipo_cuenta_banco "0" waives the account; any other value, blank included, requires
    // both CBU parts. Example: type "0" with no CBU can be complete, type "1" with only cbu1 is
    // not.
    if (completo && tipoCuenta != QLatin1String("0"))
        completo = !s.cbu1.isEmpty() && !s.cbu2.isEmpty();
    // The second list is checked only when the first and the account passed, since && stops at the
    // first false.
    s.FaltanDatos = !(completo && completos(despues));
}

std::shared_ptr<cSocio> TServicioSocios::SocioActivo() const
{
    // The active member is kept per service object m by SocioActivoDe; the pointer can be null
    // when none is set.
    return SocioActivoDe(m).Socio();
}

void TServicioSocios::CambiarSocioActivo(const cRecSet *fila)
{
    // A new object is filled before it is assigned, so a row that fails halfway never reaches the
    // shared active member.
    auto socio = std::make_shared<cSocio>();
    try {
        LlenarSocio(*socio, fila);
    } catch (const EHashFindError &) {
        // A row that cannot be read leaves no member active rather than the previous one.
        SocioActivoDe(m).Asignar(nullptr);
        throw EMutualError(QStringLiteral("No se pudo cambiar el socio activo"));
    }
    SocioActivoDe(m).Asignar(std::move(socio));
}

// ---- insert and update ----

QList<QPair<QString, QString>> TServicioSocios::Valores(const TDatosSocio &d) const
{
    // Each pair is a column and a ready SQL literal: text columns are always quoted, the optional
    // ones go through ValorONulo, numbers and flags are written as numbers, and dates as quoted
    // literals or NULL. An empty value marks a column that AltaSocio writes as NULL and that
    // ModificarSocio and ExpresionImagen leave out; only the guarantor and closing columns are
    // given one here.
    auto fecha = [&](const QDate &f) {
        return f.isNull() ? QStringLiteral("NULL") : m.Q(m.FechaSQL(f));
    };
    // An optional value is stored as typed; only an empty one is NULL.
    auto nulo = [](const QString &t) { return TNucleo::ValorONulo(t); };
    // Computed once and written both as the description and as a_orden_de, so the two always agree
    // after an insert or update.
    const QString descripcion = d.Descripcion();
    // The guarantor columns and the level kept for a collection closing are written only by
    // an insert: an update must not erase the level that undoing a closing restores.
    return {
        {QStringLiteral("apellido"), m.Q(d.apellido)},
        {QStringLiteral("nombre"), m.Q(d.nombre)},
        {QStringLiteral("descripcion"), m.Q(descripcion)},
        {QStringLiteral("id_tipo_documento"), nulo(d.idTipoDocumento)},
        {QStringLiteral("nro_documento"), m.Q(d.nroDocumento)},
        {QStringLiteral("fecha_nacimiento"), fecha(d.fechaNacimiento)},
        {QStringLiteral("sexo"), nulo(d.sexo)},
        {QStringLiteral("domicilio"), m.Q(d.domicilio)},
        {QStringLiteral("id_localidad"), nulo(d.idLocalidad)},
        {QStringLiteral("codigo_postal"), nulo(d.codigoPostal)},
        {QStringLiteral("telefono_p"), nulo(d.telefonoP)},
        {QStringLiteral("iddependencia"), nulo(d.idDependencia)},
        {QStringLiteral("legajo"), m.Q(d.legajo)},
        {QStringLiteral("telefono_l"), nulo(d.telefonoL)},
        {QStringLiteral("id_tipo_empleado"), nulo(d.idTipoEmpleado)},
        {QStringLiteral("cuil"), m.Q(d.cuil)},
        {QStringLiteral("sueldobruto"), d.sueldoBruto.Texto(2)},
        {QStringLiteral("dia_cobro"), Entero(d.diaCobro)},
        {QStringLiteral("tipo_cuenta_banco"), nulo(d.tipoCuentaBanco)},
        {QStringLiteral("cbu1"), nulo(d.cbu1)},
        {QStringLiteral("cbu2"), nulo(d.cbu2)},
        {QStringLiteral("cobra_adelanto"), Booleano(d.cobraAdelanto)},
        {QStringLiteral("nivel"), QString::number(d.nivel)},
        {QStringLiteral("nivel_anterior"), Entero(d.nivelAnterior)},
        {QStringLiteral("aprobado"), d.aprobado.Texto(2)},
        {QStringLiteral("debito_autorizado"), Booleano(d.debitoAutorizado)},
        {QStringLiteral("a_orden_de"), m.Q(descripcion)},
        {QStringLiteral("lugar_trabajo"), m.Q(d.lugarTrabajo)},
        {QStringLiteral("id_tipo_socio"), nulo(d.idTipoSocio)},
        {QStringLiteral("referencia"), nulo(d.referencia)},
        {QStringLiteral("fecha_ingreso"), fecha(d.fechaIngreso)},
        {QStringLiteral("fecha_baja"), fecha(d.fechaBaja)},
        {QStringLiteral("id_motivo_alta"), nulo(d.idMotivoAlta)},
        {QStringLiteral("id_tipo_analitica_garante"), QString()},
        {QStringLiteral("id_analitica_garante"), QString()},
        {QStringLiteral("id_estado"), nulo(d.idEstado)},
        {QStringLiteral("nivel_antes_cierre"), QString()},
        {QStringLiteral("codigo_cobranza"), nulo(d.codigoCobranza)},
        {QStringLiteral("verificar_datos"), Booleano(d.verificarDatos)},
        {QStringLiteral("observaciones"), nulo(d.observaciones)},
        {QStringLiteral("fecha_certificacion"), fecha(d.fechaCertificacion)},
        {QStringLiteral("celular"), nulo(d.celular)},
        {QStringLiteral("email"), nulo(d.email)},
    };
}

void TServicioSocios::AltaAuditoria(const QString &codigo, QChar operacion)
{
    // Copies the whole row as it stands after the write, then the operation letter, the user
    // (empty without a session) and NULL for ts and id; since no column list is given, abm_socios
    // must hold the socios columns in the same order followed by these four.
    const QString usuario = m.Sesion() ? m.Sesion()->CodUsuario() : QString();
    m.Ejecutar(QStringLiteral("INSERT INTO abm_socios SELECT s.*, '") + operacion +
               QStringLiteral("' as operacion, ") + m.Q(usuario) +
               QStringLiteral(" as id_usuario, NULL as ts, NULL as id FROM socios s "
                              "WHERE s.id_analitica = ") +
               m.Q(codigo));
}

QString TServicioSocios::AltaSocio(const TDatosSocio &d)
{
    // The code is taken from the sequence and formatted inside the transaction, together with the
    // insert and its audit copy, so a failure rolls all of them back.
    QString codigo;
    // The row and its audit copy are written together.
    m.EjecutarEnTransaccion([&] {
        codigo = m.FormatearId(TNucleo::Id5, m.SiguienteValor(QStringLiteral("MutualSeqIDSocios")));
        QStringList cols{QStringLiteral("id_analitica")}, vals{m.Q(codigo)};
        for (const auto &[col, val] : Valores(d)) {
            cols << col;
            // Empty values become NULL, so a new member starts with no guarantor and no level kept
            // for a closing.
            vals << (val.isEmpty() ? QStringLiteral("NULL") : val);
        }
        m.Ejecutar(QStringLiteral("insert into socios (") + cols.join(QStringLiteral(", ")) +
                   QStringLiteral(") values (") + vals.join(QStringLiteral(", ")) +
                   QLatin1Char(')'));
        // After the insert, so the audit copy holds the new row.
        AltaAuditoria(codigo, QLatin1Char('a'));
    });
    return codigo;
}

void TServicioSocios::ModificarSocio(const QString &codigo, const TDatosSocio &d)
{
    // Only columns with a value are assigned; since text columns are always quoted, an empty name
    // is written as an empty string, not skipped.
    QStringList asignaciones;
    for (const auto &[col, val] : Valores(d))
        if (!val.isEmpty()) // the guarantor and closing columns are left as they are
            asignaciones << col + QStringLiteral(" = ") + val;
    m.EjecutarEnTransaccion([&] {
        m.Ejecutar(QStringLiteral("update socios set ") + asignaciones.join(QStringLiteral(", ")) +
                   QStringLiteral(" where id_analitica = ") + m.Q(codigo));
        // Inside the same transaction as the update, so the audit copy and the change commit
        // together.
        AltaAuditoria(codigo, QLatin1Char('m'));
    });
}

QString TServicioSocios::ExpresionImagen() const
{
    // Every column an update writes, quoted: NULL stays apart from 'NULL' and from '', and the
    // text is compared byte for byte, not by the collation.
    QStringList columnas;
    // A default TDatosSocio serves only to learn which columns carry a value; ModificarSocio skips
    // the same empty ones, so the image covers exactly the columns an update writes.
    for (const auto &[col, val] : Valores(TDatosSocio()))
        if (!val.isEmpty())
            columnas << QStringLiteral("quote(s.") + col + QLatin1Char(')');
    // quote turns NULL into the word NULL, so concat_ws, which skips NULL arguments, never drops a
    // column and each value keeps its position in the image.
    return QStringLiteral("concat_ws(',', ") + columnas.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

QString TServicioSocios::ImagenSocio(const QString &codigo, bool bloquear)
{
    // With bloquear the row stays locked until the caller's transaction ends; an unknown code
    // gives an empty image.
    return m.ConsultarValor(QStringLiteral("select ") + ExpresionImagen() +
                            QStringLiteral(" from socios s where s.id_analitica = ") + m.Q(codigo) +
                            (bloquear ? QStringLiteral(" for update") : QString()));
}

// Raises ESocioModificado when the image differs; the lock holds only within the caller's
// transaction, so the write that follows belongs in it.
void TServicioSocios::VerificarSinCambios(const QString &codigo, const QString &imagen)
{
    // The row is read under its lock and compared here rather than through the UPDATE's WHERE:
    // the connection reports changed rows, so an UPDATE that writes back the values the row
    // already holds would report none, as one whose row another user changed does.
    if (ImagenSocio(codigo, true) != imagen)
        throw ESocioModificado(QStringLiteral("El socio fue modificado por otro usuario mientras "
                                              "lo editaba. Vuelva a cargarlo."));
}

void TServicioSocios::ActualizarFechaBaja(const QString &codigo, const QDate &fecha)
{
    // A null date clears the leaving date, making the member active again for the statements that
    // test fecha_baja is null.
    m.Ejecutar(QStringLiteral("update socios set fecha_baja = ") +
               (fecha.isNull() ? QStringLiteral("NULL") : m.Q(m.FechaSQL(fecha))) +
               QStringLiteral(" where id_analitica = ") + m.Q(codigo));
}

// Example: with level 3, CambiarNivelSocio(codigo, 0, true) leaves nivel_anterior 3,
// nivel_antes_cierre 3 and nivel 0; with false nivel_antes_cierre keeps its old value.
void TServicioSocios::CambiarNivelSocio(const QString &codigo, int nivel, bool guardarParaCierre)
{
    // Assignments run left to right: both copies take the level before the change.
    m.Ejecutar(QStringLiteral("update socios set nivel_anterior = nivel, ") +
               (guardarParaCierre ? QStringLiteral("nivel_antes_cierre = nivel, ") : QString()) +
               QStringLiteral("nivel = ") + QString::number(nivel) +
               QStringLiteral(" where id_analitica = ") + m.Q(codigo));
}

void TServicioSocios::ActualizarAprobado(const QString &codigo, Currency importe)
{
    // Written with two decimals, as Valores writes it.
    m.Ejecutar(QStringLiteral("update socios set aprobado = ") + importe.Texto(2) +
               QStringLiteral(" where id_analitica = ") + m.Q(codigo));
}

PRecSet TServicioSocios::BuscarCUILDuplicado(const QString &cuil, const QString &excluir)
{
    // excluir names the member being edited so its own CUIL is not reported; an empty one excludes
    // none. Members whose employer has no row are not found.
    QString sql = QStringLiteral("select s.id_analitica, s.apellido, s.nombre, d.id_analitica as "
                                 "id_dep, d.descripcion, s.legajo from socios s join dependen d "
                                 "on (d.id_analitica = s.iddependencia) where s.cuil = ") +
                  m.Q(cuil);
    if (!excluir.isEmpty())
        sql += QStringLiteral(" and s.id_analitica <> ") + m.Q(excluir);
    return m.Consultar(sql + QStringLiteral(" order by s.id_analitica"));
}

void TServicioSocios::ActualizarSueldoSocio(const QString &periodo, const QString &codigo,
                                            const QString &nuevoSueldo,
                                            const QString &idAnaliticaDep,
                                            const QString &tipoAnaliticaDep)
{
    // Text that is no amount raises before any statement runs.
    const auto nuevo = Currency::DesdeTexto(nuevoSueldo);
    if (!nuevo)
        throw EValida(QStringLiteral("El importe ingresado es inválido"));
    // The salary and its change log are written together.
    m.EjecutarEnTransaccion([&] {
        // Read inside the transaction, before the update; a NULL salary reads as empty and is
        // taken as 0.
        QString anterior = m.ConsultarValor(
            QStringLiteral("select sueldobruto from socios where id_analitica = ") + m.Q(codigo));
        if (anterior.isEmpty())
            anterior = QStringLiteral("0");
        m.Ejecutar(QStringLiteral("update socios set sueldobruto = ") + nuevo->Texto(2) +
                   QStringLiteral(" where id_analitica = ") + m.Q(codigo));
        // The stored salary reads back with two decimals; compare amounts, not their spelling.
        const auto viejo = Currency::DesdeTexto(anterior);
        // Example: a stored 1500.00 and a new "1500" are the same amount, so no log row; a new
        // "1600" logs 1500.00 as previous and 1600.00 as new.
        if (!viejo || *viejo != *nuevo)
            m.Ejecutar(QStringLiteral("insert into cambios_sueldos (periodo, id_socio, "
                                      "id_tipo_analitica, id_analitica, sueldo_anterior, "
                                      "nuevo_sueldo) values (") +
                       m.Q(periodo) + QStringLiteral(", ") + m.Q(codigo) + QStringLiteral(", ") +
                       m.Q(tipoAnaliticaDep) + QStringLiteral(", ") + m.Q(idAnaliticaDep) +
                       QStringLiteral(", ") + (viejo ? viejo->Texto(2) : QStringLiteral("0")) +
                       QStringLiteral(", ") + nuevo->Texto(2) + QLatin1Char(')'));
    });
}

// ---- employers, states ----

bool TServicioSocios::UtilizaCertificaciones(const QString &dependencia)
{
    // True only for the stored value 1; an employer without a row gives false.
    return m.ConsultarValor(QStringLiteral("select utiliza_certificaciones from dependen where "
                                           "id_analitica = ") +
                            m.Q(dependencia)) == QLatin1String("1");
}

// The stored text, empty when the employer has no row.
QString TServicioSocios::PorcentajeAprobacion(const QString &dependencia)
{
    return m.ConsultarValor(
        QStringLiteral("select porcent_aprob from dependen where id_analitica = ") +
        m.Q(dependencia));
}

QString TServicioSocios::DescripcionDependencia(const QString &dependencia)
{
    return m.ConsultarValor(
        QStringLiteral("select descripcion from dependen where id_analitica = ") +
        m.Q(dependencia));
}

QString TServicioSocios::DescripcionEstadoSocio(const QString &estado)
{
    return m.ConsultarValor(
        QStringLiteral("select descripcion from estados_socios where id_estado = ") + m.Q(estado));
}

// ---- other discounts ----

PRecSet TServicioSocios::ListarConceptosDescuento()
{
    // All columns of each concept, ordered by description.
    return m.Consultar(QStringLiteral("select * from conceptos_descuento order by descripcion"));
}

PRecSet TServicioSocios::ListarDescuentosSocio(const QString &codigo)
{
    // An inner join with the concepts, so a discount whose concept has no row is not listed.
    return m.Consultar(QStringLiteral("select ds.id_socio, ds.id_descuento, ds.importe, "
                                      "c.descripcion from descuentos_socio ds join "
                                      "conceptos_descuento c on (c.id_descuento = "
                                      "ds.id_descuento) where ds.id_socio = ") +
                       m.Q(codigo) + QStringLiteral(" order by c.descripcion"));
}

void TServicioSocios::AltaDescuentoSocio(const QString &codigo, const QString &concepto,
                                         Currency importe)
{
    // One row per member and concept; ModificarDescuentoSocio and BajaDescuentoSocio address it by
    // the same pair.
    m.Ejecutar(QStringLiteral("insert into descuentos_socio (id_socio, id_descuento, "
                              "importe) values (") +
               m.Q(codigo) + QStringLiteral(", ") + m.Q(concepto) + QStringLiteral(", ") +
               importe.Texto(2) + QLatin1Char(')'));
}

void TServicioSocios::ModificarDescuentoSocio(const QString &codigo, const QString &concepto,
                                              Currency importe)
{
    m.Ejecutar(QStringLiteral("update descuentos_socio set importe = ") + importe.Texto(2) +
               QStringLiteral(" where id_socio = ") + m.Q(codigo) +
               QStringLiteral(" and id_descuento = ") + m.Q(concepto));
}

void TServicioSocios::BajaDescuentoSocio(const QString &codigo, const QString &concepto)
{
    m.Ejecutar(QStringLiteral("delete from descuentos_socio where id_socio = ") + m.Q(codigo) +
               QStringLiteral(" and id_descuento = ") + m.Q(concepto));
}

// ---- presented forms ----

PRecSet TServicioSocios::ListarFormulariosNoPresentados(const QString &codigo)
{
    // The left join with the filter "is null" keeps only forms without a row for this member; the
    // member condition sits in the join, not in where, or no form would remain.
    return m.Consultar(QStringLiteral("select f.* from formularios f left join "
                                      "formularios_socios fs on (fs.id_formulario = "
                                      "f.id_formulario and fs.id_socio = ") +
                       m.Q(codigo) +
                       QStringLiteral(") where fs.id_formulario is null order by f.descripcion"));
}

PRecSet TServicioSocios::ListarFormulariosPresentados(const QString &codigo)
{
    return m.Consultar(QStringLiteral("select f.* from formularios f join formularios_socios fs "
                                      "on (fs.id_formulario = f.id_formulario) where "
                                      "fs.id_socio = ") +
                       m.Q(codigo) + QStringLiteral(" order by f.descripcion"));
}

void TServicioSocios::BajaFormularioSocio(const QString &codigo, const QString &formulario)
{
    m.Ejecutar(QStringLiteral("delete from formularios_socios where id_socio = ") + m.Q(codigo) +
               QStringLiteral(" and id_formulario = ") + m.Q(formulario));
}

void TServicioSocios::AltaFormularioSocio(const QString &codigo, const QString &formulario)
{
    // Pairs with BajaFormularioSocio, which removes the same member and form pair.
    m.Ejecutar(QStringLiteral("insert into formularios_socios (id_formulario, id_socio) values (") +
               m.Q(formulario) + QStringLiteral(", ") + m.Q(codigo) + QLatin1Char(')'));
}

// ---- commitments ----

QString TServicioSocios::CondExcluidos(const QString &campo, const QStringList &excluidos) const
{
    // One " and campo <> id" per excluded code, each starting with " and ", so the result is
    // appended to an existing where; an empty list gives an empty condition.
    QString cond;
    for (const QString &id : excluidos)
        cond += QStringLiteral(" and ") + campo + QStringLiteral(" <> ") + m.Q(id);
    return cond;
}

namespace {

// A fixed benefit in force in the month [desde, hasta].
QString CondPlanVigente(const QString &desde, const QString &hasta)
{
    // desde and hasta are SQL expressions. A fixed benefit of type 'P' without a benefit code
    // counts when it started by the month's end and either has no end date with instalments left,
    // or ends on or after the month's start, and is neither suspended nor replaced. Example: 12 of
    // 12 deducted and no end date is out; a total of 0 is in.
    return QStringLiteral(" p.tipo = 'P' and (p.codigo_prestacion = '' or p.codigo_prestacion "
                          "is null) and ps.fecha_inicio <= ") +
           hasta +
           // A total of 0 or less has no limit, however many were deducted.
           QStringLiteral(" and ((ps.fecha_fin is null and (ifnull(ps.cuotas_total, 0) <= 0 or "
                          "ps.cuotas_descontadas < ps.cuotas_total)) or ps.fecha_fin >= ") +
           desde + QStringLiteral(") and ps.suspendido = 0 and ps.reemplazado = 0 ");
}

// The first and last day of a period "yyyymm" as SQL date literals; February ends on the 28th
// as in every month table of the system.
QString PrimerDia(const QString &p)
{
    // Example: "202403" gives '2024-03-01'.
    return QStringLiteral("'%1-%2-01'").arg(p.left(4), p.mid(4, 2));
}
QString UltimoDia(const QString &p)
{
    // The month picks its entry from DiasDelMes, index month - 1: "202402" reads index 1.
    return QStringLiteral("'%1-%2-%3'")
        .arg(p.left(4), p.mid(4, 2), DiasDelMes().at(p.mid(4, 2).toInt() - 1));
}

// Drops a temporary table when the scope is left, also after a failure.
class TTablaTemporal
{
public:
    // Drops any table of the same name left on this connection before the caller creates it, so
    // the CREATE does not fail.
    TTablaTemporal(CMutual &m, QString nombre) : m_m(m), m_nombre(std::move(nombre)) { Borrar(); }
    ~TTablaTemporal()
    {
        // Errors are swallowed so that a destructor run while unwinding from another failure does
        // not end the program.
        try {
            Borrar();
        } catch (...) {
        }
    }
    void Borrar() { m_m.Ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + m_nombre); }

private:
    CMutual &m_m;
    QString m_nombre;
};

} // namespace

QString TServicioSocios::PeriodoMayorCompromiso(const QString &codigo, const QString &inicio,
                                                const QStringList &excluidos, int periodos)
{
    // Every month from inicio over periodos months starts at zero, so months without debt still
    // compete. Example: inicio "202401" and periodos 3 give 202401, 202402 and 202403, since
    // Comparar returns 1 only once p passes e.
    TPeriodo s;
    s.AsignarTexto(inicio);
    TPeriodo e = s;
    e.Sumar(periodos - 1);
    QMap<QString, Currency> saldos;
    for (TPeriodo p = s; p.Comparar(e) != 1; p.SiguienteMes())
        saldos[p.Texto()] = Currency();

    // The query that follows has no lower bound: instalments due before inicio with a positive
    // balance are summed too, and only instalments due up to the last day of the last month enter.
    const QString tanaSocio = m.Definicion(QStringLiteral("TANA_SOCIO"));
    const QString cuenta = m.Definicion(QStringLiteral("CC_DPRESTAMO"));
    // Unpaid instalments of the member's loans, by the application date of the entry that
    // opened them.
    auto cuotas = m.Consultar(
        QStringLiteral("select b.f_aplicacion, sum(if(a.debe_haber = 'D', a.importe, "
                       "-a.importe)) as saldo from asientos a join asientos b on "
                       "(b.comprob_derivado = a.apl_comprob and b.cuota = a.apl_cuota and "
                       "b.apl_comprob = b.comprob_derivado and b.apl_cuota = b.cuota and "
                       "b.id_tipo_analitica = a.id_tipo_analitica and b.id_analitica = "
                       "a.id_analitica and b.id_cuenta_contable = a.id_cuenta_contable) "
                       "join comprobantes c on (c.id_comprob = b.comprob_derivado) where "
                       "a.id_tipo_analitica = ") +
        m.Q(tanaSocio) + QStringLiteral(" and a.id_analitica = ") + m.Q(codigo) +
        QStringLiteral(" and a.id_cuenta_contable = ") + m.Q(cuenta) +
        QStringLiteral(" and a.depurado = 0 and ") + m.CondVigente(QStringLiteral("c")) +
        QStringLiteral(" and b.f_aplicacion <= ") + UltimoDia(e.Texto()) +
        CondExcluidos(QStringLiteral("c.id_comprob"), excluidos) +
        QStringLiteral(" group by a.apl_comprob, a.apl_cuota, b.f_aplicacion having saldo > 0"));
    // A month outside the range, such as one before inicio, becomes a new key here and is stored
    // and compared like the others.
    for (const cRecSet *r = cuotas.get(); r; r = r->Siguiente()) {
        const QString periodo = m.PeriodoDeFecha(Valor(r, QStringLiteral("f_aplicacion")));
        saldos[periodo] +=
            Currency::DesdeTexto(Valor(r, QStringLiteral("saldo"))).value_or(Currency());
    }

    // PERIODOSTMP is dropped now and again on every exit from this method.
    TTablaTemporal tabla(m, QStringLiteral("PERIODOSTMP"));
    m.Ejecutar(QStringLiteral("CREATE TEMPORARY TABLE PERIODOSTMP (id_analitica char(8), anio "
                              "integer(4), mes integer(2), saldo decimal(12,2)) ENGINE=InnoDB"));
    // One row per month, the key split into year and month number: "202403" gives 2024 and 3. The
    // update that follows adds to each row the fixed benefits in force in that calendar month.
    for (auto it = saldos.cbegin(); it != saldos.cend(); ++it)
        m.Ejecutar(QStringLiteral("insert into PERIODOSTMP values (") + m.Q(codigo) +
                   QStringLiteral(", ") + it.key().left(4) + QStringLiteral(", ") +
                   QString::number(it.key().mid(4, 2).toInt()) + QStringLiteral(", ") +
                   it.value().Texto(2) + QLatin1Char(')'));
    // Fixed benefits in force in each month.
    m.Ejecutar(QStringLiteral("update PERIODOSTMP t set t.saldo = t.saldo + (select "
                              "ifnull(sum(ps.importe_inicial), 0) from planes_socio ps join "
                              "planes p on (p.idplan = ps.id_plan) where ps.id_socio = ") +
               m.Q(codigo) + QStringLiteral(" and ") +
               CondPlanVigente(QStringLiteral("str_to_date(concat(t.anio, '-', t.mes, '-01'), "
                                              "'%Y-%m-%d')"),
                               QStringLiteral("last_day(str_to_date(concat(t.anio, '-', t.mes, "
                                              "'-01'), '%Y-%m-%d'))")) +
               QLatin1Char(')'));
    // The highest balance wins and ties go to the earliest month; the month is padded back to two
    // digits, so 2024 and 3 give "202403". With no rows the result is empty.
    auto pico = m.Consultar(
        QStringLiteral("select anio, mes, saldo from PERIODOSTMP order by saldo desc, anio, mes"));
    if (!pico)
        return QString();
    return QStringLiteral("%1%2").arg(
        Valor(pico.get(), QStringLiteral("anio")),
        Valor(pico.get(), QStringLiteral("mes")).rightJustified(2, QLatin1Char('0')));
}

PRecSet TServicioSocios::CompromisosFijosPeriodo(const QString &codigo, const QString &periodo)
{
    // Fixed benefits in force in the month, with their plan's induction flag and initial amount.
    return m.Consultar(
        QStringLiteral("select ps.id_plan, p.induccion, ps.importe_inicial from "
                       "planes_socio ps join planes p on (p.idplan = ps.id_plan) "
                       "where ps.id_socio = ") +
        m.Q(codigo) + QStringLiteral(" and ") +
        // The period's calendar end: a benefit started on February 29th counts.
        CondPlanVigente(PrimerDia(periodo),
                        QStringLiteral("last_day(") + PrimerDia(periodo) + QLatin1Char(')')));
}

PRecSet TServicioSocios::CuotasPendientesPeriodo(const QString &tipoAnalitica,
                                                 const QString &codigo,
                                                 const QStringList &excluidos,
                                                 const QString &cuenta, const QString &periodo)
{
    // One balance per instalment whose opening entry falls in the period, only positive ones; an
    // empty cuenta takes every account, and excluded vouchers are matched by the applied voucher.
    // The left join with planes keeps instalments whose voucher has no plan, with idplan empty.
    TTablaTemporal tabla(m, QStringLiteral("SALDINDTMP"));
    m.Ejecutar(
        QStringLiteral("CREATE TEMPORARY TABLE SALDINDTMP ENGINE=InnoDB select "
                       "a.id_tipo_analitica, a.id_analitica, a.id_cuenta_contable, a.apl_comprob, "
                       "a.apl_cuota, sum(if(a.debe_haber = 'D', a.importe, -a.importe)) as saldo "
                       "from asientos a join asientos b on (b.comprob_derivado = a.apl_comprob "
                       "and b.cuota = a.apl_cuota and b.apl_comprob = b.comprob_derivado and "
                       "b.apl_cuota = b.cuota and b.id_tipo_analitica = a.id_tipo_analitica and "
                       "b.id_analitica = a.id_analitica and b.id_cuenta_contable = "
                       "a.id_cuenta_contable) where a.depurado = 0 and a.id_tipo_analitica = ") +
        m.Q(tipoAnalitica) + QStringLiteral(" and a.id_analitica = ") + m.Q(codigo) +
        (cuenta.isEmpty() ? QString()
                          : QStringLiteral(" and a.id_cuenta_contable = ") + m.Q(cuenta)) +
        QStringLiteral(" and ") + m.CondEnPeriodo(QStringLiteral("b.f_aplicacion"), periodo) +
        CondExcluidos(QStringLiteral("a.apl_comprob"), excluidos) +
        QStringLiteral(" group by a.id_tipo_analitica, a.id_analitica, a.id_cuenta_contable, "
                       "a.apl_comprob, a.apl_cuota having saldo > 0"));
    return m.Consultar(QStringLiteral("select t.*, p.idplan, p.induccion from SALDINDTMP t join "
                                      "comprobantes c on (c.id_comprob = t.apl_comprob) left "
                                      "join planes p on (p.idplan = c.id_plan)"));
}

// ---- debit registrations ----

qint64 TServicioSocios::InvalidarAltasDebito(const QString &codigo, const QString &tipoAnalitica,
                                             const QString &idAnalitica)
{
    // Marks the registrations invalid rather than deleting them; an empty idAnalitica covers every
    // registration of that type for the member. Returns what Ejecutar reports for the update.
    QString sql = QStringLiteral("update altas_debitos set valida = 0 where id_tipo_analitica = ") +
                  m.Q(tipoAnalitica) + QStringLiteral(" and id_socio = ") + m.Q(codigo);
    if (!idAnalitica.isEmpty())
        sql += QStringLiteral(" and id_analitica = ") + m.Q(idAnalitica);
    return m.Ejecutar(sql);
}

namespace {
TServicioSocios::TActualizacionAltasDebito &ActualizacionInstalada()
{
    // One hook for the whole program, built on first use and empty until installed.
    static TServicioSocios::TActualizacionAltasDebito f;
    return f;
}
} // namespace

void TServicioSocios::InstalarActualizacionAltasDebito(TActualizacionAltasDebito actualizacion)
{
    // Replaces any earlier hook; an empty function brings back the default rule of
    // ActualizarAltasDebito.
    ActualizacionInstalada() = std::move(actualizacion);
}

bool TServicioSocios::ActualizacionAltasDebitoInstalada()
{
    return bool(ActualizacionInstalada());
}

void TServicioSocios::ActualizarAltasDebito(const cSocio &anterior, const cSocio &nuevo)
{
    // An installed hook replaces the default rule entirely and receives the service object with
    // both versions of the member.
    if (const auto &f = ActualizacionInstalada()) {
        f(m, anterior, nuevo);
        return;
    }
    // Example: a changed cbu2 or document number invalidates every bank registration of the
    // member; a changed name or salary touches none.
    if (anterior.cbu1 != nuevo.cbu1 || anterior.cbu2 != nuevo.cbu2 ||
        anterior.tipoDocumento != nuevo.tipoDocumento ||
        anterior.nroDocumento != nuevo.nroDocumento)
        InvalidarAltasDebito(nuevo.codigo, m.Definicion(QStringLiteral("TANA_BANCO")));
}

// ---- lists of the member form ----

PRecSet TServicioSocios::ListarLocalidades()
{
    return m.Consultar(QStringLiteral("select * from localidades order by descripcion"));
}

PRecSet TServicioSocios::ListarTiposDocumento()
{
    return m.Consultar(QStringLiteral("select * from tipo_documento order by descripcion"));
}

PRecSet TServicioSocios::ListarDependencias()
{
    // Only the columns the member form uses, with each employer's approval percentage and starting
    // level, ordered by description.
    return m.Consultar(QStringLiteral("select id_analitica, descripcion, porcent_aprob, "
                                      "nivel_inicial_socios from dependen order by descripcion"));
}

PRecSet TServicioSocios::ListarTiposEmpleado()
{
    return m.Consultar(QStringLiteral("select * from tipo_empleado order by descripcion"));
}

PRecSet TServicioSocios::ListarTiposSocio()
{
    return m.Consultar(QStringLiteral("select * from tipo_socio order by descripcion"));
}

PRecSet TServicioSocios::ListarMotivosAlta()
{
    return m.Consultar(QStringLiteral("select * from motivos_alta order by descripcion"));
}

PRecSet TServicioSocios::ListarEstadosSocios()
{
    return m.Consultar(QStringLiteral("select * from estados_socios order by descripcion"));
}
