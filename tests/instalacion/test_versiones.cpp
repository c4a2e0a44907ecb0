// Schema versions: an installation taken from version 1 through every upgrade script equals a
// fresh one from data/schema.sql, by the fixture's path and by scripts/db actualizar; the program
// runs only on the version it was built for.

#include "common/BaseDePrueba.h"
#include "core/UVersionEsquema.h"
#include "data/bdaccessClass.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// What a database's schema is made of, one entry per object: "columna socios.cuil" -> its
// position, type, nullability, default, extra and collation as "name=value" texts. The name of
// the database itself is replaced by "<base>" so that two databases compare.
using Descripcion = QMap<QString, QString>;

// Reads a database's schema into a Descripcion through one connection. Describir runs one
// information_schema query per kind of object, plus SHOW CREATE for views and sequences. Each row
// becomes the key "prefix first-column" mapped to the other columns joined. Sin rewrites the
// database's name in keys and values alike, so descriptions of two differently named databases can
// be compared entry by entry.
class Lector
{
public:
    // As the installer: the program's account sees no trigger and no view's definition.
    explicit Lector(const BaseDePrueba &base) : m_base(base.Nombre())
    {
        m_bd.Conectar(base.CadenaConexionInstalador());
    }

    // Every row of the statement: the first column's value, then "column=value" for each other
    // column (nullable columns are read through ifnull, "∅" for NULL).
    QList<std::pair<QString, QString>> Filas(const QString &sql)
    {
        // A null result leaves the column list empty and the loop never runs, so the answer is an
        // empty list rather than a failure. The column names come from the SQL aliases, so an
        // alias such as "motor" is what appears in the text: a row (perfiles, BASE TABLE, InnoDB)
        // reads as ("perfiles", "tipo=BASE TABLE, motor=InnoDB, ...").
        QList<std::pair<QString, QString>> filas;
        auto r = m_bd.Consultar(sql);
        const QStringList columnas = r ? r->Columnas() : QStringList();
        for (const cRecSet *f = r.get(); f; f = f->Siguiente()) {
            QStringList valores;
            for (const QString &c : columnas.mid(1))
                valores << c + QLatin1Char('=') + f->Valor(c);
            filas.append(
                {Sin(f->Valor(columnas.value(0))), Sin(valores.join(QStringLiteral(", ")))});
        }
        return filas;
    }

    // The rows into the description, each under the prefix and its first column's value.
    void Agregar(Descripcion &d, const QString &prefijo, const QString &sql)
    {
        // QMap::insert replaces an earlier value under the same key, so each query must yield one
        // row per key. That is why tables are joined to names with concat and why indexes and keys
        // are grouped. Prefix "columna" and key "socios.cuil" give "columna socios.cuil".
        for (const auto &[clave, valor] : Filas(sql))
            d.insert(prefijo + QLatin1Char(' ') + clave, valor);
    }

    // The statement that SHOW CREATE answers for an object (its second column).
    QString Creacion(const QString &tipo, const QString &nombre)
    {
        // The name is quoted with backticks, and the result is dereferenced without a check, so
        // the object must exist and the statement must answer at least two columns.
        auto r = m_bd.Consultar(QStringLiteral("show create %1 `%2`").arg(tipo, nombre));
        const QStringList columnas = r->Columnas();
        return Sin(r->Valor(columnas.value(1)));
    }

    Descripcion Describir()
    {
        // "%1" takes the schema column of each information_schema view, so
        // esta.arg("table_schema") gives " where table_schema=database()". This limits every query
        // to the connected database.
        const QString esta = QStringLiteral(" where %1=database()");
        Descripcion d;
        // Views and sequences are also rows here, told apart by table_type, so they get a "tabla"
        // entry besides their own.
        Agregar(
            d, QStringLiteral("tabla"),
            QStringLiteral("select table_name, table_type as tipo, ifnull(engine,'∅') as motor, "
                           "ifnull(table_collation,'∅') as collation, create_options as "
                           "opciones, table_comment as comentario "
                           "from information_schema.tables") +
                esta.arg(QStringLiteral("table_schema")));
        // ordinal_position is part of the value, so moving a column without changing its type
        // still shows, as the "after aplicada" case checks.
        Agregar(d, QStringLiteral("columna"),
                QStringLiteral(
                    "select concat(table_name,'.',column_name), ordinal_position as posición, "
                    "column_type as tipo, is_nullable as nulo, "
                    "ifnull(column_default,'∅') as omisión, extra, "
                    "ifnull(collation_name,'∅') as collation, "
                    "ifnull(generation_expression,'∅') as generada, "
                    "column_comment as comentario from information_schema.columns") +
                    esta.arg(QStringLiteral("table_schema")));
        // One entry per index: uniqueness, kind and its columns in order.
        Agregar(d, QStringLiteral("índice"),
                QStringLiteral(
                    "select concat(table_name,'.',index_name), if(non_unique,'no','sí') as único, "
                    "index_type as clase, group_concat(concat(column_name, "
                    "ifnull(concat('(',sub_part,')'),''), ' ', ifnull(collation,'∅')) "
                    "order by seq_in_index separator ' ') as columnas "
                    "from information_schema.statistics") +
                    esta.arg(QStringLiteral("table_schema")) +
                    QStringLiteral(" group by table_name, index_name, non_unique, index_type"));
        // key_column_usage has one row per column of a key, so the rows are grouped and their
        // columns joined in key order. The join adds the update and delete rules, which only
        // referential_constraints holds.
        Agregar(d, QStringLiteral("clave foránea"),
                QStringLiteral("select concat(k.table_name,'.',k.constraint_name), "
                               "group_concat(concat(k.column_name,'->',k.referenced_table_name,"
                               "'.',k.referenced_column_name) order by k.ordinal_position) as "
                               "columnas, r.update_rule as al_modificar, r.delete_rule as "
                               "al_borrar "
                               "from information_schema.key_column_usage k "
                               "join information_schema.referential_constraints r on "
                               "(r.constraint_schema=k.table_schema and "
                               "r.constraint_name=k.constraint_name and "
                               "r.table_name=k.table_name)") +
                    esta.arg(QStringLiteral("k.table_schema")) +
                    QStringLiteral(" group by k.table_name, k.constraint_name, r.update_rule, "
                                   "r.delete_rule"));
        // Check constraints are keyed by table and name, so two tables may each have a constraint
        // of the same name.
        Agregar(d, QStringLiteral("restricción"),
                QStringLiteral(
                    "select concat(table_name,'.',constraint_name), check_clause as condición "
                    "from information_schema.check_constraints") +
                    esta.arg(QStringLiteral("constraint_schema")));
        // action_order is part of the value, so two triggers on the same event that swap order
        // still differ.
        Agregar(d, QStringLiteral("disparador"),
                QStringLiteral(
                    "select trigger_name, event_object_table as tabla, action_timing as momento, "
                    "event_manipulation as evento, action_order as orden, "
                    "action_statement as sentencia "
                    "from information_schema.triggers") +
                    esta.arg(QStringLiteral("trigger_schema")));
        Agregar(d, QStringLiteral("rutina"),
                QStringLiteral(
                    "select routine_name, routine_type as clase, ifnull(routine_definition,'∅') as "
                    "cuerpo "
                    "from information_schema.routines") +
                    esta.arg(QStringLiteral("routine_schema")));
        // A view's text is taken from SHOW CREATE instead of information_schema. The one-column
        // query leaves the pair's second member empty, hence the discarded binding.
        for (const auto &[vista, _] :
             Filas(QStringLiteral("select table_name from information_schema.views") +
                   esta.arg(QStringLiteral("table_schema"))))
            d.insert(QStringLiteral("vista ") + vista, Creacion(QStringLiteral("view"), vista));
        // Sequences are found among the tables by type, then described by their own SHOW CREATE
        // statement.
        for (const auto &[secuencia, _] :
             Filas(QStringLiteral("select table_name from information_schema.tables") +
                   esta.arg(QStringLiteral("table_schema")) +
                   QStringLiteral(" and table_type='SEQUENCE'")))
            d.insert(QStringLiteral("secuencia ") + secuencia,
                     Creacion(QStringLiteral("sequence"), secuencia));
        // The versions table is read only when the description shows it exists, so describing a
        // database without it does not run a failing query. Sorting gives "1, 2, 3" whatever order
        // the rows were inserted in.
        if (d.contains(QStringLiteral("tabla versiones"))) {
            QStringList versiones;
            for (const auto &[version, _] :
                 Filas(QStringLiteral("select version from versiones order by version")))
                versiones << version;
            d.insert(QStringLiteral("versiones registradas"), versiones.join(QStringLiteral(", ")));
        }
        return d;
    }

private:
    // Every occurrence is replaced, including inside statements that qualify names with the
    // database, as SHOW CREATE output can.
    QString Sin(QString texto) const { return texto.replace(m_base, QStringLiteral("<base>")); }

    CBDAccess m_bd;
    // Name of the described database; every key and value passes through Sin with it.
    QString m_base;
};

// The differences as readable text, empty when the two agree.
QString Diferencias(const Descripcion &nueva, const Descripcion &actualizada)
{
    // The first pass over nueva reports entries missing from, or different in, actualizada. The
    // second pass reports entries only actualizada has. Each line starts with the key and a colon,
    // in key order within each pass, and lines are joined with newlines, so identical descriptions
    // give an empty string.
    QStringList texto;
    for (auto it = nueva.cbegin(); it != nueva.cend(); ++it) {
        if (!actualizada.contains(it.key()))
            texto << QStringLiteral("%1: sólo en la instalación nueva (%2)")
                         .arg(it.key(), it.value());
        else if (actualizada.value(it.key()) != it.value())
            texto << QStringLiteral("%1:\n    instalación nueva:   %2\n    base actualizada:    %3")
                         .arg(it.key(), it.value(), actualizada.value(it.key()));
    }
    for (auto it = actualizada.cbegin(); it != actualizada.cend(); ++it)
        if (!nueva.contains(it.key()))
            texto
                << QStringLiteral("%1: sólo en la base actualizada (%2)").arg(it.key(), it.value());
    return texto.join(QLatin1Char('\n'));
}

constexpr BaseDePrueba::Opciones kSoloEsquema{true, false, false, false};
constexpr BaseDePrueba::Opciones kVersionBase{false, false, false, true};

TEST(Versiones, ElUltimoScriptEsLaVersionDelPrograma)
{
    // With scripts numbered without gaps, their count is the highest number, which must be the
    // version the program was built for.
    const QStringList scripts = BaseDePrueba::ScriptsDeActualizacion(); // numbered without gaps
    EXPECT_EQ(scripts.size(), VERSION_ESQUEMA)
        << "último script: " << QFileInfo(scripts.last()).fileName().toStdString();
}

TEST(Versiones, UnaBaseActualizadaScriptPorScriptEsIgualAUnaNueva)
{
    BaseDePrueba nueva(kSoloEsquema);
    BaseDePrueba actualizada(kVersionBase);
    // Stops here if the starting point is not version 1, because the count expected on the next
    // line rests on it. With VERSION_ESQUEMA 5, four scripts must be applied.
    ASSERT_EQ(actualizada.Version(), 1);
    EXPECT_EQ(actualizada.AplicarActualizaciones(), VERSION_ESQUEMA - 1);
    EXPECT_EQ(actualizada.Version(), VERSION_ESQUEMA);

    // The assertions below guard the comparison itself: two descriptions that both came out empty
    // or partial would compare equal.
    const Descripcion esperada = Lector(nueva).Describir();
    // What the comparison rests on is there: columns, indexes, triggers, the versions.
    ASSERT_TRUE(esperada.contains(QStringLiteral("columna socios.cuil")));
    ASSERT_TRUE(esperada.contains(QStringLiteral("índice socios.PRIMARY")));
    ASSERT_TRUE(esperada.contains(QStringLiteral("disparador tr_comprobantes_alta")));
    ASSERT_FALSE(esperada.value(QStringLiteral("versiones registradas")).isEmpty());
    // nueva goes first, so "sólo en la instalación nueva" marks something the upgrade scripts fail
    // to create.
    const QString diferencias = Diferencias(esperada, Lector(actualizada).Describir());
    EXPECT_TRUE(diferencias.isEmpty()) << diferencias.toStdString();
}

// Checks that each kind of schema change surfaces in Diferencias under the expected key, so the
// equality test above cannot pass by not looking.
TEST(Versiones, LaComparacionVeCadaClaseDeDiferencia)
{
    // Changes an upgrade script could get wrong, made one after the other on one database; each
    // must show in the entry named.
    const struct
    {
        // SQL run on the database before describing it again.
        const char *cambio;
        // Key that must head one line of the differences.
        const char *entrada;
    } casos[] = {
        {"alter table socios modify cuil varchar(13) not null", "columna socios.cuil"},
        {"alter table socios modify nombre varchar(50) default ''", "columna socios.nombre"},
        {"alter table socios add nueva int", "columna socios.nueva"},
        {"alter table versiones modify script varchar(100) not null after aplicada",
         "columna versiones.script"},
        {"alter table socios drop index ix_socios_cuil, add index ix_socios_cuil (cuil, nombre)",
         "índice socios.ix_socios_cuil"},
        {"alter table usuarios drop index ux_usuarios_nombrecorto, "
         "add index ux_usuarios_nombrecorto (nombrecorto)",
         "índice usuarios.ux_usuarios_nombrecorto"},
        {"drop trigger tr_abm_socios_alta", "disparador tr_abm_socios_alta"},
        {"create sequence s_prueba", "secuencia s_prueba"},
        {"create view v_prueba as select coduser from usuarios", "vista v_prueba"},
        {"alter table perfiles engine=MyISAM", "tabla perfiles"},
        {"insert into versiones (version, script) values (99, 'x')", "versiones registradas"},
    };
    // One database and one reader serve every case, so changes accumulate. Each comparison is
    // against the previous state, not the fresh one.
    BaseDePrueba base(kSoloEsquema);
    Lector lector(base);
    Descripcion antes = lector.Describir();
    for (const auto &c : casos) {
        base.EjecutarScript(QString::fromUtf8(c.cambio));
        const Descripcion despues = lector.Describir();
        const QString diferencias = Diferencias(antes, despues);
        const QString entrada = QString::fromUtf8(c.entrada);
        // The key must start the text or follow a newline and be followed by a colon, which is how
        // every line of Diferencias begins. Matching only there keeps a key that merely appears
        // inside some value from counting.
        EXPECT_TRUE(diferencias.startsWith(entrada + QLatin1Char(':')) ||
                    diferencias.contains(QLatin1Char('\n') + entrada + QLatin1Char(':')))
            << c.cambio << "\n"
            << diferencias.toStdString();
        // Moving the baseline forward makes the next case's differences show only its own change.
        antes = despues;
    }
}

// VerificarVersionEsquema must accept only a database at VERSION_ESQUEMA and otherwise throw
// EVersionEsquema with the exact message for each situation.
TEST(Versiones, ElProgramaUsaSoloLaBaseDeSuVersion)
{
    const QString anterior =
        QStringLiteral("La base de datos tiene la versión 1 del esquema y este programa necesita "
                       "la versión %1. Debe actualizarse la base antes de usar el programa.")
            .arg(VERSION_ESQUEMA);
    // With VERSION_ESQUEMA 7 the text reads "versión 8 ... más nueva que la versión 7".
    const QString nueva =
        QStringLiteral("La base de datos tiene la versión %1 del esquema, más nueva que la "
                       "versión %2 que usa este programa. Debe actualizarse el programa antes de "
                       "usar la base.")
            .arg(VERSION_ESQUEMA + 1)
            .arg(VERSION_ESQUEMA);
    const QString vacia =
        QStringLiteral("La base de datos está vacía y este programa necesita la versión %1 del "
                       "esquema. Debe crearse la base antes de usar el programa.")
            .arg(VERSION_ESQUEMA);
    // No number to fill: with no rows, no version is known.
    const QString sinFilas =
        QStringLiteral("La base de datos no registra la versión de su esquema (la tabla "
                       "versiones está vacía). Debe revisarse la base antes de usar el programa.");
    const struct
    {
        const char *caso;
        BaseDePrueba::Opciones opciones;
        QString cambio;
        // SQL run on the new database before connecting; empty for none.
        QString mensaje; // empty: accepted
    } casos[] = {
        {"instalación nueva", BaseDePrueba::Opciones{}, QString(), QString()},
        {"versión 1", kVersionBase, QString(), anterior},
        {"versión más nueva", kSoloEsquema,
         QStringLiteral("insert into versiones (version, script) values (%1, 'futuro.sql')")
             .arg(VERSION_ESQUEMA + 1),
         nueva},
        {"base vacía", BaseDePrueba::Opciones{false, false, false, false}, QString(), vacia},
        {"versiones sin filas", kSoloEsquema, QStringLiteral("delete from versiones"), sinFilas},
    };
    // Each case gets its own database, destroyed at the end of the iteration.
    for (const auto &c : casos) {
        BaseDePrueba base(c.opciones);
        if (!c.cambio.isEmpty())
            base.EjecutarScript(c.cambio);
        CBDAccess bd;
        // Connects with the ordinary connection string, not the installer's that Lector uses.
        bd.Conectar(base.CadenaConexion());
        if (c.mensaje.isEmpty()) {
            EXPECT_NO_THROW(VerificarVersionEsquema(bd)) << c.caso;
            // An accepted database must also report exactly the program's version.
            EXPECT_EQ(VersionEsquemaDeLaBase(bd), VERSION_ESQUEMA) << c.caso;
            continue;
        }
        // Only EVersionEsquema is caught; returning normally is a failure, and any other exception
        // escapes the catch.
        try {
            VerificarVersionEsquema(bd);
            ADD_FAILURE() << c.caso << ": aceptada";
        } catch (const EVersionEsquema &e) {
            EXPECT_EQ(e.Mensaje(), c.mensaje) << c.caso;
        }
    }
}

// scripts/db actualizar, as the installations are upgraded, over the database of the private
// server that scripts/db runs.
TEST(Versiones, ScriptsDbActualizarLlevaUnaBaseDeVersion1ALaActual)
{
    // scripts/db is run from the source tree and pointed at the version-1 database through
    // ORBELIA_DB_NAME.
    const QString db = BaseDePrueba::RutaFuente(QStringLiteral("scripts/db"));
    BaseDePrueba nueva(kSoloEsquema);
    BaseDePrueba actualizada(kVersionBase);
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("ORBELIA_DB_NAME"), actualizada.Nombre());
    proceso.setProcessEnvironment(entorno);
    // Only when the test server is the one scripts/db runs (status never starts one).
    for (const char *orden : {"status", "existe"}) {
        proceso.start(db, {QString::fromLatin1(orden)});
        proceso.waitForFinished(30000);
        if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0)
            GTEST_SKIP() << "la base de prueba no está en el servidor de scripts/db";
    }
    proceso.start(db, {QStringLiteral("actualizar")});
    ASSERT_TRUE(proceso.waitForFinished(120000));
    EXPECT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
    // With VERSION_ESQUEMA 5 the expected output is "db: base '<name>' en la versión 5 del esquema
    // (4 scripts aplicados)", the same count AplicarActualizaciones gives.
    EXPECT_EQ(QString::fromUtf8(proceso.readAllStandardOutput()).trimmed(),
              QStringLiteral("db: base '%1' en la versión %2 del esquema (%3 scripts aplicados)")
                  .arg(actualizada.Nombre())
                  .arg(VERSION_ESQUEMA)
                  .arg(VERSION_ESQUEMA - 1));
    // Same comparison as the fixture-path test: the fresh schema against the database scripts/db
    // upgraded.
    const QString diferencias =
        Diferencias(Lector(nueva).Describir(), Lector(actualizada).Describir());
    EXPECT_TRUE(diferencias.isEmpty()) << diferencias.toStdString();

    // A second run finds nothing to do.
    proceso.start(db, {QStringLiteral("actualizar")});
    ASSERT_TRUE(proceso.waitForFinished(120000));
    EXPECT_EQ(proceso.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(proceso.readAllStandardOutput())
                    .contains(QStringLiteral("(0 scripts aplicados)")));
}

} // namespace
