/*
 * Reads the collection rule tables into row records and writes them back with plain SQL statements
 * through the connection m. Each Listar method walks the returned rows with Siguiente and converts
 * every row with the matching Leer method. Each Modificar or Baja statement repeats, in its where
 * clause, every column of the row as it was last read, and EjecutarUno requires exactly one
 * affected row, so a row changed or deleted by someone else since it was read raises
 * EReglasModificadas. The Bloquear methods and the operand lookups lock rows with "for update",
 * and operands are shared between conditions through a reference count.
 */
#include "rules/UServicioReglas.h"

#include "data/uSQL.h"

namespace {

// A column the row lacks reads as the empty text, so the same readers also serve selects that
// return only some of a table's columns.
QString Columna(const cRecSet *r, const QString &col)
{
    return r->Tiene(col) ? r->Valor(col) : QString();
}

// Trims and parses the column; an empty, absent or non-numeric value gives nulo. For example " 7 "
// gives 7 and "" gives nulo, so an operand id read with nulo -1 stays -1 when the column is NULL.
int Entero(const cRecSet *r, const QString &col, int nulo = 0)
{
    bool ok = false;
    const int v = Columna(r, col).trimmed().toInt(&ok);
    return ok ? v : nulo;
}

QString Numero(int v)
{
    return QString::number(v);
}

// An operand id of a condition: -1 is none.
QString IdOperando(int id)
{
    // Any negative id is written as NULL, which pairs with the -1 that Entero returns for a NULL
    // operand column, so a missing operand survives a read and write unchanged.
    return id < 0 ? QStringLiteral("NULL") : Numero(id);
}

// The column as it was read (NULL reads as the empty text), compared byte by byte.
QString Igual(const QString &columna, const QString &texto)
{
    // The ifnull makes a NULL column match the empty text it was read as, and binary makes the
    // match byte by byte, so a change in case or accents by another user counts as a change.
    return QStringLiteral("binary ifnull(%1,'') = binary %2").arg(columna, ComillasSQL(texto));
}

// nulo must be the same default Entero used when reading that column: an orden read from NULL as 0
// matches through ifnull(orden,0) = 0.
QString IgualEntero(const QString &columna, int valor, int nulo)
{
    return QStringLiteral("ifnull(%1,%2) = %3").arg(columna, Numero(nulo), Numero(valor));
}

// The inverse of LeerJuego, which takes only the text "1" as active.
QString Booleano(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// A null first row (no result) gives an empty list.
QList<TFilaJuegoReglas> Juegos(const PRecSet &filas)
{
    QList<TFilaJuegoReglas> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r.append(TServicioReglas::LeerJuego(f));
    return r;
}

} // namespace

// ---- reading rows ----

TFilaJuegoReglas TServicioReglas::LeerJuego(const cRecSet *r)
{
    TFilaJuegoReglas d;
    d.id = Columna(r, QStringLiteral("id_juego_reglas"));
    d.interprete = Columna(r, QStringLiteral("interprete"));
    d.descripcion = Columna(r, QStringLiteral("descripcion"));
    // Only the exact text "1" is active; any other text, NULL included, reads as inactive.
    d.activo = Columna(r, QStringLiteral("activo")) == QLatin1String("1");
    return d;
}

TFilaRegla TServicioReglas::LeerRegla(const cRecSet *r)
{
    TFilaRegla d;
    d.id = Columna(r, QStringLiteral("id_regla"));
    d.idJuego = Columna(r, QStringLiteral("id_juego_reglas"));
    d.interprete = Columna(r, QStringLiteral("interprete"));
    // A NULL or non-numeric orden reads as 0, the default CondRegla uses when matching it.
    d.orden = Entero(r, QStringLiteral("orden"));
    return d;
}

TFilaCondicion TServicioReglas::LeerCondicion(const cRecSet *r)
{
    TFilaCondicion d;
    d.idRegla = Columna(r, QStringLiteral("id_regla"));
    d.nro = Entero(r, QStringLiteral("nro_cond"));
    d.orden = Entero(r, QStringLiteral("orden"));
    d.opLogico = Columna(r, QStringLiteral("op_logico"));
    // Operand ids read -1 when NULL, so IdOperando and IgualEntero can write and match them back
    // as NULL.
    d.operandoIzq = Entero(r, QStringLiteral("id_operando_izq"), -1);
    d.operador = Columna(r, QStringLiteral("operador"));
    d.operandoDer = Entero(r, QStringLiteral("id_operando_der"), -1);
    return d;
}

TFilaOperando TServicioReglas::LeerOperando(const cRecSet *r)
{
    TFilaOperando d;
    // -1 when the id cannot be read as a number.
    d.id = Entero(r, QStringLiteral("id_operando"), -1);
    d.interprete = Columna(r, QStringLiteral("interprete"));
    d.tipo = Columna(r, QStringLiteral("tipo"));
    d.texto = Columna(r, QStringLiteral("operando"));
    d.tipoValor = Columna(r, QStringLiteral("tipo_valor"));
    // NULL reads as zero references.
    d.referencias = Entero(r, QStringLiteral("referencias"));
    return d;
}

TFilaResultado TServicioReglas::LeerResultado(const cRecSet *r)
{
    TFilaResultado d;
    d.id = Columna(r, QStringLiteral("id_resultado_cobranza"));
    d.tipo = Columna(r, QStringLiteral("tipo"));
    d.asignacion = Columna(r, QStringLiteral("asignacion"));
    d.tipoAnalitica = Columna(r, QStringLiteral("id_tipo_analitica"));
    d.analitica = Columna(r, QStringLiteral("id_analitica"));
    // NULL reads as zero, the default CondResultado matches with.
    d.deltaFecha = Entero(r, QStringLiteral("delta_fecha"));
    return d;
}

TFilaValorCriterio TServicioReglas::LeerValorCriterio(const cRecSet *r)
{
    TFilaValorCriterio d;
    d.id = Columna(r, QStringLiteral("id_valor_criterio_cobranza"));
    d.interprete = Columna(r, QStringLiteral("interprete"));
    d.nombre = Columna(r, QStringLiteral("nombre"));
    d.descripcion = Columna(r, QStringLiteral("descripcion"));
    d.tipo = Columna(r, QStringLiteral("tipo"));
    d.obtencionValor = Columna(r, QStringLiteral("obtencion_valor"));
    d.tipoValor = Columna(r, QStringLiteral("tipo_valor"));
    return d;
}

// ---- reading ----

QList<TFilaValorCriterio> TServicioReglas::ListarValoresCriterio(const QString &interprete)
{
    // In definition order: the editor converts texts criterion by criterion in this order.
    const auto filas =
        m.Consultar(QStringLiteral("select * from valores_criterios where interprete=%1 order by "
                                   "id_valor_criterio_cobranza")
                        .arg(m.Q(interprete)));
    QList<TFilaValorCriterio> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r.append(LeerValorCriterio(f));
    return r;
}

QList<TFilaRegla> TServicioReglas::ListarReglasJuego(const QString &interprete,
                                                     const QString &idJuego)
{
    // Rules with the same orden fall back to id_regla, so the evaluation order is fixed even when
    // orden values repeat.
    const auto filas = m.Consultar(QStringLiteral("select * from reglas where interprete=%1 and "
                                                  "id_juego_reglas=%2 order by orden asc, id_regla")
                                       .arg(m.Q(interprete), m.Q(idJuego)));
    QList<TFilaRegla> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r.append(LeerRegla(f));
    return r;
}

QList<TFilaCondicion> TServicioReglas::ListarCondicionesRegla(const QString &idRegla)
{
    // Conditions with the same orden fall back to nro_cond, giving a fixed order.
    const auto filas = m.Consultar(QStringLiteral("select * from condiciones_regla where "
                                                  "id_regla=%1 order by orden asc, nro_cond")
                                       .arg(m.Q(idRegla)));
    QList<TFilaCondicion> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r.append(LeerCondicion(f));
    return r;
}

std::optional<TFilaOperando> TServicioReglas::OperandoCondicion(const QString &idRegla, int nroCond,
                                                                bool izquierdo)
{
    // The column name comes from one of two fixed texts. A condition with no such row, or whose
    // operand id is NULL, joins nothing and gives no row.
    const auto fila = m.Consultar(
        QStringLiteral("select o.* from operandos_reglas o join condiciones_regla c on "
                       "(o.id_operando = c.%1) where c.id_regla=%2 and c.nro_cond=%3")
            .arg(izquierdo ? QStringLiteral("id_operando_izq") : QStringLiteral("id_operando_der"),
                 m.Q(idRegla), Numero(nroCond)));
    // Only the first row read is used.
    if (!fila)
        return std::nullopt;
    return LeerOperando(fila.get());
}

QList<TFilaResultado> TServicioReglas::ListarResultadosRegla(const QString &idRegla)
{
    // Assignments are reached through the link table, so one assignment row can belong to several
    // rules; they come in id order.
    const auto filas = m.Consultar(
        QStringLiteral("select r.* from resultados_cobranza r join reglas_resultados_cobranza rr "
                       "on (rr.id_resultado_cobranza = r.id_resultado_cobranza) where "
                       "rr.id_regla_cobranza=%1 order by r.id_resultado_cobranza")
            .arg(m.Q(idRegla)));
    QList<TFilaResultado> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r.append(LeerResultado(f));
    return r;
}

QList<TFilaJuegoReglas> TServicioReglas::ListarJuegosReglas(const QString &interprete)
{
    // The join repeats a set once per rule, and distinct folds those repeats; sets with no rule
    // are left out here and listed by ListarJuegosSinReglas.
    return Juegos(m.Consultar(
        QStringLiteral("select distinct jr.* from juegos_reglas jr join reglas r on "
                       "(r.id_juego_reglas = jr.id_juego_reglas) where jr.interprete=%1 order by "
                       "jr.id_juego_reglas")
            .arg(m.Q(interprete))));
}

QList<QPair<TFilaJuegoReglas, TFilaRegla>>
TServicioReglas::ListarJuegosYReglas(const QString &interprete)
{
    // One row per set and rule pair. The rule's interprete is aliased because both tables have
    // that column and the plain name yields the set's value.
    const auto filas = m.Consultar(
        QStringLiteral("select jr.id_juego_reglas, jr.interprete, jr.descripcion, jr.activo, "
                       "r.id_regla, r.interprete as interprete_regla, r.orden from juegos_reglas "
                       "jr join reglas r on (r.id_juego_reglas = jr.id_juego_reglas) where "
                       "jr.interprete=%1 order by jr.id_juego_reglas, r.id_regla")
            .arg(m.Q(interprete)));
    QList<QPair<TFilaJuegoReglas, TFilaRegla>> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente()) {
        TFilaRegla regla = LeerRegla(f);
        // LeerRegla took the set's interprete from the shared column name; this replaces it with
        // the rule's own.
        regla.interprete = Columna(f, QStringLiteral("interprete_regla"));
        r.append({LeerJuego(f), regla});
    }
    return r;
}

QList<TFilaJuegoReglas> TServicioReglas::ListarJuegosSinReglas(const QString &interprete)
{
    // The left join leaves id_regla null only for sets no rule points to, the complement of
    // ListarJuegosRegla's join.
    return Juegos(m.Consultar(
        QStringLiteral("select jr.* from juegos_reglas jr left join reglas r on "
                       "(r.id_juego_reglas = jr.id_juego_reglas) where jr.interprete=%1 and "
                       "r.id_regla is null order by jr.id_juego_reglas")
            .arg(m.Q(interprete))));
}

QList<TFilaOperando> TServicioReglas::ListarOperandos(const QString &interprete)
{
    const auto filas = m.Consultar(
        QStringLiteral("select * from operandos_reglas where interprete=%1 order by id_operando")
            .arg(m.Q(interprete)));
    QList<TFilaOperando> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r.append(LeerOperando(f));
    return r;
}

QList<QPair<QString, QString>> TServicioReglas::ListarTiposAnalitica()
{
    // Pairs of id and description, sorted by description.
    const auto filas = m.Consultar(QStringLiteral(
        "select id_tipo_analitica, descripcion from tipo_analitica order by descripcion"));
    QList<QPair<QString, QString>> r;
    for (const cRecSet *f = filas.get(); f; f = f->Siguiente())
        r.append({f->Valor(QStringLiteral("id_tipo_analitica")),
                  f->Valor(QStringLiteral("descripcion"))});
    return r;
}

// ---- writing ----

void TServicioReglas::EjecutarUno(const QString &sql, const QString &que)
{
    // Zero rows means the where clause no longer matched the row as read; more than one affected
    // row raises too.
    if (m.EjecutarContando(sql) != 1)
        throw EReglasModificadas(
            QStringLiteral("Otro usuario modificó o eliminó %1; vuelva a leer las reglas")
                .arg(que));
}

QString TServicioReglas::CondJuego(const TFilaJuegoReglas &d) const
{
    // Matches the set by id and by every column as last read.
    return QStringLiteral(" where id_juego_reglas=%1 and %2 and %3 and activo=%4")
        .arg(m.Q(d.id), Igual(QStringLiteral("interprete"), d.interprete),
             Igual(QStringLiteral("descripcion"), d.descripcion), Booleano(d.activo));
}

QString TServicioReglas::CondRegla(const TFilaRegla &d) const
{
    // Matches the rule by id, set, interpreter and order as last read, with a NULL orden taken as
    // 0.
    return QStringLiteral(" where id_regla=%1 and %2 and %3 and %4")
        .arg(m.Q(d.id), Igual(QStringLiteral("id_juego_reglas"), d.idJuego),
             Igual(QStringLiteral("interprete"), d.interprete),
             IgualEntero(QStringLiteral("orden"), d.orden, 0));
}

QString TServicioReglas::CondCondicion(const TFilaCondicion &d) const
{
    // The key is id_regla with nro_cond; the other columns match as read, with NULL orden as 0 and
    // NULL operand ids as -1.
    return QStringLiteral(" where id_regla=%1 and nro_cond=%2 and %3 and %4 and %5 and %6 and %7")
        .arg(m.Q(d.idRegla), Numero(d.nro), IgualEntero(QStringLiteral("orden"), d.orden, 0),
             Igual(QStringLiteral("op_logico"), d.opLogico),
             IgualEntero(QStringLiteral("id_operando_izq"), d.operandoIzq, -1),
             Igual(QStringLiteral("operador"), d.operador),
             IgualEntero(QStringLiteral("id_operando_der"), d.operandoDer, -1));
}

QString TServicioReglas::CondResultado(const TFilaResultado &d) const
{
    // Matches the assignment by id and every stored column as last read, with a NULL delta_fecha
    // as 0.
    return QStringLiteral(" where id_resultado_cobranza=%1 and %2 and %3 and %4 and %5 and %6")
        .arg(m.Q(d.id), Igual(QStringLiteral("tipo"), d.tipo),
             Igual(QStringLiteral("asignacion"), d.asignacion),
             Igual(QStringLiteral("id_tipo_analitica"), d.tipoAnalitica),
             Igual(QStringLiteral("id_analitica"), d.analitica),
             IgualEntero(QStringLiteral("delta_fecha"), d.deltaFecha, 0));
}

// ---- rule sets ----

QString TServicioReglas::AltaJuegoReglas(const TFilaJuegoReglas &d)
{
    // The new key is the next value of the set sequence, formatted by m.FormatearId with Id5; it
    // is returned so the caller can refer to the new row.
    const QString id =
        m.FormatearId(TNucleo::Id5, m.SiguienteValor(QStringLiteral("NucleoSeqIDJuegosReglas")));
    m.Ejecutar(QStringLiteral("insert into juegos_reglas (id_juego_reglas, interprete, "
                              "descripcion, activo) values (%1, %2, %3, %4)")
                   .arg(m.Q(id), m.Q(d.interprete), m.Q(d.descripcion), Booleano(d.activo)));
    return id;
}

void TServicioReglas::ModificarJuegoReglas(const TFilaJuegoReglas &anterior,
                                           const TFilaJuegoReglas &nuevo)
{
    // An unchanged row sends no statement, so nothing checks whether it still exists in that case.
    if (nuevo == anterior)
        return;
    // The key is not in the set clause: a set keeps its id.
    EjecutarUno(
        QStringLiteral("update juegos_reglas set interprete=%1, descripcion=%2, "
                       "activo=%3")
                .arg(m.Q(nuevo.interprete), m.Q(nuevo.descripcion), Booleano(nuevo.activo)) +
            CondJuego(anterior),
        QStringLiteral("el juego de reglas %1").arg(anterior.id));
}

void TServicioReglas::BajaJuegoReglas(const TFilaJuegoReglas &anterior)
{
    // Deletes only the set row as last read; its rules are not touched here.
    EjecutarUno(QStringLiteral("delete from juegos_reglas") + CondJuego(anterior),
                QStringLiteral("el juego de reglas %1").arg(anterior.id));
}

void TServicioReglas::BloquearJuegoReglas(const QString &id)
{
    // Reads the row with a lock held until the current transaction ends; an empty result means the
    // set is gone and raises the same error as a failed update.
    if (m.ConsultarValor(QStringLiteral("select id_juego_reglas from juegos_reglas where "
                                        "id_juego_reglas=%1 for update")
                             .arg(m.Q(id)))
            .isEmpty())
        throw EReglasModificadas(QStringLiteral("Otro usuario modificó o eliminó el juego de "
                                                "reglas %1; vuelva a leer las reglas")
                                     .arg(id));
}

// ---- rules ----

QString TServicioReglas::AltaRegla(const TFilaRegla &d)
{
    // Rule keys come from their own sequence, formatted like the set keys.
    const QString id =
        m.FormatearId(TNucleo::Id5, m.SiguienteValor(QStringLiteral("NucleoSeqIDReglas")));
    m.Ejecutar(QStringLiteral("insert into reglas (id_regla, id_juego_reglas, interprete, orden) "
                              "values (%1, %2, %3, %4)")
                   .arg(m.Q(id), m.Q(d.idJuego), m.Q(d.interprete), Numero(d.orden)));
    return id;
}

void TServicioReglas::ModificarRegla(const TFilaRegla &anterior, const TFilaRegla &nuevo)
{
    // No statement and no existence check when nothing changed.
    if (nuevo == anterior)
        return;
    EjecutarUno(QStringLiteral("update reglas set id_juego_reglas=%1, interprete=%2, orden=%3")
                        .arg(m.Q(nuevo.idJuego), m.Q(nuevo.interprete), Numero(nuevo.orden)) +
                    CondRegla(anterior),
                QStringLiteral("la regla %1").arg(anterior.id));
}

void TServicioReglas::BajaRegla(const TFilaRegla &anterior)
{
    EjecutarUno(QStringLiteral("delete from reglas") + CondRegla(anterior),
                QStringLiteral("la regla %1").arg(anterior.id));
}

void TServicioReglas::BloquearRegla(const QString &id)
{
    // Locks the rule row for the rest of the transaction; no row raises EReglasModificadas.
    if (m.ConsultarValor(QStringLiteral("select id_regla from reglas where id_regla=%1 for update")
                             .arg(m.Q(id)))
            .isEmpty())
        throw EReglasModificadas(
            QStringLiteral("Otro usuario modificó o eliminó la regla %1; vuelva a leer las reglas")
                .arg(id));
}

// ---- conditions ----

void TServicioReglas::AltaCondicion(const TFilaCondicion &d)
{
    // The caller supplies nro_cond; negative operand ids are stored as NULL.
    m.Ejecutar(QStringLiteral("insert into condiciones_regla (id_regla, nro_cond, orden, "
                              "op_logico, id_operando_izq, operador, id_operando_der) values "
                              "(%1, %2, %3, %4, %5, %6, %7)")
                   .arg(m.Q(d.idRegla), Numero(d.nro), Numero(d.orden), m.Q(d.opLogico),
                        IdOperando(d.operandoIzq), m.Q(d.operador), IdOperando(d.operandoDer)));
}

void TServicioReglas::ModificarCondicion(const TFilaCondicion &anterior,
                                         const TFilaCondicion &nuevo)
{
    // No statement when nothing changed.
    if (nuevo == anterior)
        return;
    // id_regla and nro_cond form the key and are never updated.
    EjecutarUno(
        QStringLiteral("update condiciones_regla set orden=%1, op_logico=%2, "
                       "id_operando_izq=%3, operador=%4, id_operando_der=%5")
                .arg(Numero(nuevo.orden), m.Q(nuevo.opLogico), IdOperando(nuevo.operandoIzq),
                     m.Q(nuevo.operador), IdOperando(nuevo.operandoDer)) +
            CondCondicion(anterior),
        QStringLiteral("la condición %1 de la regla %2").arg(anterior.nro).arg(anterior.idRegla));
}

void TServicioReglas::BajaCondicion(const TFilaCondicion &anterior)
{
    EjecutarUno(
        QStringLiteral("delete from condiciones_regla") + CondCondicion(anterior),
        QStringLiteral("la condición %1 de la regla %2").arg(anterior.nro).arg(anterior.idRegla));
}

// ---- operands ----

void TServicioReglas::AltaOperando(const TFilaOperando &d)
{
    // The id is given by the caller, not taken from a sequence; MayorIdOperando reads the greatest
    // id in use under a lock.
    m.Ejecutar(QStringLiteral("insert into operandos_reglas (id_operando, interprete, tipo, "
                              "operando, tipo_valor, referencias) values (%1, %2, %3, %4, %5, %6)")
                   .arg(Numero(d.id), m.Q(d.interprete), m.Q(d.tipo), m.Q(d.texto),
                        m.Q(d.tipoValor), Numero(d.referencias)));
}

std::optional<int> TServicioReglas::BuscarOperando(const QString &interprete, const QString &texto,
                                                   const QString &tipoValor)
{
    // Finds an operand with the exact same text and value kind, byte by byte, taking the lowest id
    // and locking it so it can be shared.
    const QString id = m.ConsultarValor(
        QStringLiteral("select id_operando from operandos_reglas where interprete=%1 and "
                       "binary operando = binary %2 and binary tipo_valor = binary %3 order by "
                       "id_operando limit 1 for update")
            .arg(m.Q(interprete), m.Q(texto), m.Q(tipoValor)));
    // No row gives the empty text, which does not parse, so the result is empty.
    bool ok = false;
    const int v = id.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

int TServicioReglas::MayorIdOperando()
{
    // The last row read through the key with a lock: an insert after it waits for this unit.
    const QString id = m.ConsultarValor(QStringLiteral(
        "select id_operando from operandos_reglas order by id_operando desc limit 1 for update"));
    // An empty table reads as the empty text, which toInt turns into 0.
    return id.toInt();
}

void TServicioReglas::SumarReferenciasOperando(int id, int delta)
{
    // A zero change sends no statement.
    if (delta == 0)
        return;
    // The parentheses keep a negative delta valid: -1 writes referencias + (-1). An unknown id
    // affects no row and raises.
    EjecutarUno(QStringLiteral("update operandos_reglas set referencias = referencias + (%1) "
                               "where id_operando=%2")
                    .arg(Numero(delta), Numero(id)),
                QStringLiteral("el operando %1").arg(id));
}

void TServicioReglas::BorrarOperandoSinReferencias(int id)
{
    // Deletes only when no reference is left; a still-referenced or absent operand is left as is,
    // with no error and no row count check.
    m.Ejecutar(
        QStringLiteral("delete from operandos_reglas where id_operando=%1 and referencias <= 0")
            .arg(Numero(id)));
}

// ---- assignments ----

QString TServicioReglas::AltaResultado(const TFilaResultado &d)
{
    // Assignment keys come from their own sequence, formatted with Id5 like the others.
    const QString id = m.FormatearId(
        TNucleo::Id5, m.SiguienteValor(QStringLiteral("MutualSeqIDResultadosCobranza")));
    m.Ejecutar(QStringLiteral("insert into resultados_cobranza (id_resultado_cobranza, tipo, "
                              "asignacion, id_tipo_analitica, id_analitica, delta_fecha) values "
                              "(%1, %2, %3, %4, %5, %6)")
                   .arg(m.Q(id), m.Q(d.tipo), m.Q(d.asignacion), m.Q(d.tipoAnalitica),
                        ValorONulo(d.analitica), Numero(d.deltaFecha)));
    return id;
}

void TServicioReglas::ModificarResultado(const TFilaResultado &anterior,
                                         const TFilaResultado &nuevo)
{
    // No statement when nothing changed.
    if (nuevo == anterior)
        return;
    // The key stays; the new values replace those matched by CondResultado against the row as
    // read.
    EjecutarUno(QStringLiteral("update resultados_cobranza set tipo=%1, asignacion=%2, "
                               "id_tipo_analitica=%3, id_analitica=%4, delta_fecha=%5")
                        .arg(m.Q(nuevo.tipo), m.Q(nuevo.asignacion), m.Q(nuevo.tipoAnalitica),
                             ValorONulo(nuevo.analitica), Numero(nuevo.deltaFecha)) +
                    CondResultado(anterior),
                QStringLiteral("la asignación %1").arg(anterior.id));
}

void TServicioReglas::VincularResultado(const QString &idRegla, const QString &idResultado)
{
    // Links the assignment to the rule; ListarResultadosRegla reads the assignments back through
    // this table.
    m.Ejecutar(QStringLiteral("insert into reglas_resultados_cobranza (id_regla_cobranza, "
                              "id_resultado_cobranza) values (%1, %2)")
                   .arg(m.Q(idRegla), m.Q(idResultado)));
}

void TServicioReglas::DesvincularResultado(const QString &idRegla, const QString &idResultado)
{
    // Removes only the link, not the assignment row; exactly one link must go, or
    // EReglasModificadas is raised.
    EjecutarUno(QStringLiteral("delete from reglas_resultados_cobranza where "
                               "id_regla_cobranza=%1 and id_resultado_cobranza=%2")
                    .arg(m.Q(idRegla), m.Q(idResultado)),
                QStringLiteral("la asignación %1").arg(idResultado));
}
