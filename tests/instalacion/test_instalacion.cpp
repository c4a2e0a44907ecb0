// The installation data (data/schema.sql + data/instalacion.sql) answers every definition the
// program asks for, and each definition's value names a row where it should.
// The source tree is scanned for string literals of definition and parameter ids, so a later
// issue that asks for a new id fails here until data/instalacion.sql gains it.

#include "common/BaseDePrueba.h"
#include "data/bdaccessClass.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Ids the program needs in any installation, whether or not code asks for them yet.
const char *const kIdsRequeridos[] = {
    "TCOM_AJSALDO",
    "TCOM_ANULCARGANT",
    "TCOM_ANULCHEQUES",
    "TCOM_BONIFICACION",
    "TCOM_CANADHOC",
    "TCOM_CARGANTCOB",
    "TCOM_CCOBRANZA",
    "TCOM_CIERREENVIOINFO",
    "TCOM_CLASIFPS",
    "TCOM_CMENSUAL",
    "TCOM_COBRANZA",
    "TCOM_COBRECH",
    "TCOM_DEPURCONSALDO",
    "TCOM_LIQPROV",
    "TCOM_MODIFINT",
    "TCOM_OCOBRANZA",
    "TCOM_OCOMPRA",
    "TCOM_ODINERO",
    "TCOM_ORDPAGO",
    "TCOM_ORDPAGOGASTOS",
    "TCOM_PAGOORD",
    "TCOM_PRESTFIJA",
    "TCOM_RECIBO",
    "TCOM_REVBANCARIA",
    "LCOM_RECIBO",
    "LCOM_SINLETRA",
    "SIN_SUCURSAL",
    "TANA_BANCO",
    "TANA_CERO",
    "TANA_DEPENDENCIA",
    "TANA_PROV",
    "TANA_SOCIO",
    "CC_ACOBBANDEP",
    "CC_ACOBSOCIOS",
    "CC_BONIF",
    "CC_BONIFPP",
    "CC_CARGANTCOB",
    "CC_COMCOB",
    "CC_CTACTEBANCO",
    "CC_DPRESTAMO",
    "CC_GASTCOBCAN",
    "CC_INTCOB",
    "CC_INTGAN",
    "CC_RECUPGASTOS",
    "CC_REDONDEO",
    "CC_VENTREGAR",
    "TALTA_ORIGEN",
    "TALTA_DERIVADO",
    "TBAJA_NO",
    "TCHEQ_MANUAL",
    "TCHEQ_PREIMPRESA",
    "TCTA_CA",
    "TCTA_CC",
    "TCTA_NINGUNA",
    "TDEP_NINGUNA",
    "TDEP_SALDOCERO",
    "TDEP_SALDODISTCERO",
    "CONT_ANTE",
    "CONT_POST",
    "CONT_IGUAL",
    "CONT_IGNOR",
    "TOPER_CONSTANTE",
    "TOPER_CALCULADO",
    "TVAL_NUMERICO",
    "TVAL_BOOLEAN",
    "TVAL_PRECALCULADO",
    "TVAL_TABLA",
    "TRCR_SUELDO",
    "TRCR_BANCO",
    "ESTEJ_ABIERTO",
    "FORM_CANCELACIONORDENES",
    "FORM_ORDPAGOGASTOS",
    "FORM_ANULACIONCHEQUES",
    "FORM_PRESTAMO_ACTUAL",
    "FORM_PRESTAMO_SIGUIENTE",
    "FR_VENTREGAR",
    "PAR_DESC_APORTES",
    "PAR_INTERES_DEUDA",
    "PAR_LONG_PAPEL_IMP",
    "PAR_CUIT",
};

// Names passed to Parametro(name), which reads the definition "PAR_" + name.
const char *const kParametros[] = {"DESC_APORTES", "INTERES_DEUDA", "LONG_PAPEL_IMP", "CUIT"};

// The installation read through the program's own data layer, as rows of texts.
class Conexion
{
public:
    // A Conexion connects when it is built and reads through the same CBDAccess the program uses.
    explicit Conexion(const BaseDePrueba &base) { m_bd.Conectar(base.CadenaConexion()); }

    // Turns a result into rows of texts, with each row holding its values in the order the result
    // lists its columns.
    QList<QStringList> Filas(const QString &sql)
    {
        QList<QStringList> filas;
        auto r = m_bd.Consultar(sql);
        // A null result gives no columns and, below, no rows, so a query that returns nothing
        // yields an empty list.
        const QStringList columnas = r ? r->Columnas() : QStringList();
        // The result is a chain of records followed through Siguiente until it gives null, and
        // each value is read by its column's name.
        for (const cRecSet *f = r.get(); f; f = f->Siguiente()) {
            QStringList fila;
            for (const QString &c : columnas)
                fila << f->Valor(c);
            filas << fila;
        }
        return filas;
    }
    // Returns the first column of each row as a set: duplicates collapse into one entry, and a row
    // with no columns adds an empty text.
    QSet<QString> Columna(const QString &sql)
    {
        QSet<QString> s;
        for (const QStringList &f : Filas(sql))
            s.insert(f.value(0));
        return s;
    }

private:
    CBDAccess m_bd;
};

// Ids of definitions and parameters named by string literals in src/.
QSet<QString> IdsEnElCodigo()
{
    // Matches a quoted literal made of one of the known prefixes, an underscore and at least one
    // uppercase letter, digit or underscore, or the literal SIN_SUCURSAL. The quotes require the
    // whole literal to be the id.
    static const QRegularExpression reId(
        QStringLiteral("\"((?:TCOM|LCOM|TANA|CC|TALTA|TBAJA|TCHEQ|TCTA|TDEP|CONT|PAR|TOPER|TVAL|"
                       "TRCR|ESTEJ|FORM|FR)"
                       "_[A-Z0-9_]+|SIN_SUCURSAL)\""));
    // Catches the name passed to Parametro, either bare or wrapped in QStringLiteral. For example,
    // Parametro(QStringLiteral("cuit")) yields PAR_CUIT after the uppercasing below.
    static const QRegularExpression reParametro(
        QStringLiteral("Parametro\\s*\\(\\s*(?:QStringLiteral\\s*\\(\\s*)?\"([A-Za-z0-9_]+)\""));
    QSet<QString> ids;
    // Scans every .cpp and .h file under src and its subdirectories; a file that cannot be opened
    // is skipped without failing the test.
    QDirIterator it(QStringLiteral(ORBELIA_SOURCE_DIR "/src"),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = reId.globalMatch(texto); m.hasNext();) {
            const QString id = m.next().captured(1);
            if (id != QLatin1String("PAR_")) // the prefix itself, as Parametro builds it
                ids.insert(id);
        }
        // Parameter names are uppercased and prefixed with PAR_ to match the definition ids, so a
        // lowercase name in code still finds its definition.
        for (auto m = reParametro.globalMatch(texto); m.hasNext();)
            ids.insert(QStringLiteral("PAR_") + m.next().captured(1).toUpper());
    }
    return ids;
}

// The installed database and its definitions are loaded once for the suite; the tests only query
// them, through the shared con and defs.
class Instalacion : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        base = new BaseDePrueba();
        con = new Conexion(*base);
        // Only the id and variable columns go into defs, keyed by id, and the third selected
        // column is not used. A repeated id keeps the last value read.
        for (const QStringList &f :
             con->Filas(QStringLiteral("select id_definicion, variable, tipo from definiciones")))
            defs.insert(f[0], f[1]);
    }
    static void TearDownTestSuite()
    {
        delete con;
        delete base;
    }
    // An id that is absent from definiciones gives an empty text, as QMap::value does for a
    // missing key.
    static QString Def(const char *id) { return defs.value(QString::fromLatin1(id)); }

    static BaseDePrueba *base;
    static Conexion *con;
    static QMap<QString, QString> defs;
};
BaseDePrueba *Instalacion::base = nullptr;
Conexion *Instalacion::con = nullptr;
QMap<QString, QString> Instalacion::defs;

// The ids asked for are the union of the ids named in src, the fixed list and the parameters;
// duplicates among them collapse in the set.
TEST_F(Instalacion, CadaDefinicionQuePideElCodigoONecesitaElProgramaExiste)
{
    QSet<QString> ids = IdsEnElCodigo();
    for (const char *id : kIdsRequeridos)
        ids.insert(QString::fromLatin1(id));
    for (const char *p : kParametros)
        ids.insert(QStringLiteral("PAR_") + QString::fromLatin1(p));
    QStringList faltan;
    // A definition whose value is only spaces counts as missing, the same as an absent one, since
    // both trim to empty.
    for (const QString &id : std::as_const(ids))
        if (defs.value(id).trimmed().isEmpty())
            faltan << id;
    // Sorting makes the failure message list the missing ids in the same order on every run,
    // because the set's iteration order is not fixed.
    faltan.sort();
    EXPECT_TRUE(faltan.isEmpty()) << "Faltan en data/instalacion.sql (o están vacías): "
                                  << faltan.join(QStringLiteral(", ")).toStdString();
}

// For each listed prefix, every definition starting with it must hold a value found in the key
// column of its table. For example, a TCOM_ value must be an id_tipo_comprob. Prefixes not in the
// list are not checked here.
TEST_F(Instalacion, CadaDefinicionNombraUnaFilaExistente)
{
    struct Destino
    {
        const char *prefijo;
        const char *consulta;
    };
    const Destino destinos[] = {
        {"TCOM_", "select id_tipo_comprob from tipo_comprob"},
        {"TANA_", "select id_tipo_analitica from tipo_analitica"},
        {"CC_", "select id_cuenta_contable from cuentas_contables"},
        {"FORM_", "select nombre from forms"},
        {"FR_", "select id_forma_cobropago from forma_cobropago"},
        {"ESTEJ_", "select id_estado_ejercicio from estados_ejercicio"},
    };
    for (const Destino &d : destinos) {
        const QSet<QString> filas = con->Columna(QString::fromLatin1(d.consulta));
        // defs is walked in full for each table and filtered by prefix. A definition with an empty
        // value fails unless the table has an empty key.
        for (auto it = defs.cbegin(); it != defs.cend(); ++it)
            if (it.key().startsWith(QLatin1String(d.prefijo)))
                EXPECT_TRUE(filas.contains(it.value()))
                    << it.key().toStdString() << " = '" << it.value().toStdString()
                    << "' no es una fila de: " << d.consulta;
    }
}

// Within each listed group, no two definitions may hold the same value.
TEST_F(Instalacion, LosCodigosDeUnGrupoSonDistintos)
{
    for (const char *prefijo : {"TCOM_", "TANA_", "CC_", "TALTA_", "TCTA_", "TDEP_", "TCHEQ_",
                                "CONT_", "TOPER_", "TVAL_", "TRCR_", "FORM_"}) {
        // vistos maps each value already met to the id that held it, so a clash names both ids.
        // The map starts empty for each group, so a value may repeat across groups.
        QMap<QString, QString> vistos;
        for (auto it = defs.cbegin(); it != defs.cend(); ++it) {
            if (!it.key().startsWith(QLatin1String(prefijo)))
                continue;
            EXPECT_FALSE(vistos.contains(it.value()))
                << it.key().toStdString() << " y " << vistos.value(it.value()).toStdString()
                << " comparten el código " << it.value().toStdString();
            vistos.insert(it.value(), it.key());
        }
    }
}

// Configuration rows must use the codes held by the definitions and the code tables. These include
// a ledger account's default analytic type and purge type, a means of payment's account, analytic
// type and derived voucher type, and each screen-to-means link's date control.
TEST_F(Instalacion, LasFilasDeConfiguracionUsanLosCodigosDeLasDefiniciones)
{
    const QSet<QString> tiposAna =
        con->Columna(QStringLiteral("select id_tipo_analitica from tipo_analitica"));
    const QSet<QString> tiposComp =
        con->Columna(QStringLiteral("select id_tipo_comprob from tipo_comprob"));
    const QSet<QString> cuentas =
        con->Columna(QStringLiteral("select id_cuenta_contable from cuentas_contables"));
    // The allowed purge types are the values of the three TDEP_ definitions; an absent definition
    // adds an empty text to the set.
    const QSet<QString> depuracion{Def("TDEP_NINGUNA"), Def("TDEP_SALDOCERO"),
                                   Def("TDEP_SALDODISTCERO")};
    for (const QStringList &f : con->Filas(
             QStringLiteral("select id_cuenta_contable, id_tipo_analitica_default, tipo_depuracion "
                            "from cuentas_contables"))) {
        EXPECT_TRUE(tiposAna.contains(f[1])) << "cuenta " << f[0].toStdString();
        EXPECT_TRUE(depuracion.contains(f[2])) << "cuenta " << f[0].toStdString();
    }
    // ifnull turns the optional columns into empty texts, which the checks below accept as unset.
    for (const QStringList &f : con->Filas(QStringLiteral(
             "select id_forma_cobropago, id_cuenta_contable, ifnull(id_tipo_analitica,''), "
             "ifnull(comp_derivado,'') from forma_cobropago"))) {
        EXPECT_TRUE(cuentas.contains(f[1])) << "forma " << f[0].toStdString();
        EXPECT_TRUE(f[2].isEmpty() || tiposAna.contains(f[2])) << "forma " << f[0].toStdString();
        EXPECT_TRUE(f[3].isEmpty() || tiposComp.contains(f[3])) << "forma " << f[0].toStdString();
    }
    const QSet<QString> controles{Def("CONT_ANTE"), Def("CONT_POST"), Def("CONT_IGUAL"),
                                  Def("CONT_IGNOR")};
    // The left joins keep formas_forms rows whose form or means of payment has no row. Those rows
    // show an empty f.id or id_forma_cobropago and fail the checks below.
    for (const QStringList &f : con->Filas(QStringLiteral(
             "select ff.id_formulario, ff.control_fecha, f.id, fc.id_forma_cobropago "
             "from formas_forms ff left join forms f on (f.id=ff.id_formulario) "
             "left join forma_cobropago fc on (fc.id_forma_cobropago=ff.id_forma)"))) {
        EXPECT_TRUE(controles.contains(f[1])) << "formas_forms " << f[0].toStdString();
        EXPECT_FALSE(f[2].isEmpty()) << "formas_forms sin form " << f[0].toStdString();
        EXPECT_FALSE(f[3].isEmpty()) << "formas_forms sin forma, form " << f[0].toStdString();
    }
    // The screens that take means of collection/payment are flagged for the per-option screen.
    EXPECT_EQ(con->Columna(QStringLiteral("select distinct f.id from formas_forms ff join forms f "
                                          "on (f.id=ff.id_formulario) where f.tiene_cobro_pago=0")),
              QSet<QString>());
    // Cheque types, and the types that refuse the generic drop, are there.
    EXPECT_FALSE(con->Columna(QStringLiteral("select id_tipo_comprob from tipo_comprob where "
                                             "es_cheque=1"))
                     .isEmpty());
    // tipo_baja is compared with the code held by TBAJA_NO, and at least one voucher type must
    // carry it.
    EXPECT_FALSE(con->Columna(QStringLiteral("select id_tipo_comprob from tipo_comprob where "
                                             "tipo_baja='%1'")
                                  .arg(Def("TBAJA_NO")))
                     .isEmpty());
    // Every table an analytic type names exists and has the subject columns.
    for (const QStringList &f : con->Filas(QStringLiteral(
             "select id_tipo_analitica, nombre_tabla from tipo_analitica where nombre_tabla is "
             "not null")))
        EXPECT_NO_THROW(con->Filas(QStringLiteral("select id_analitica, descripcion, a_orden_de "
                                                  "from %1 limit 1")
                                       .arg(f[1])))
            << f[0].toStdString();
}

TEST_F(Instalacion, ElAdministradorEntraSinContrasenaYVeTodasLasOpciones)
{
    const auto admin = con->Filas(
        QStringLiteral("select coduser, pass is null from usuarios where nombrecorto='ADMIN'"));
    ASSERT_EQ(admin.size(), 1);
    // "pass is null" comes back as 1 when ADMIN has no password.
    EXPECT_EQ(admin[0][1], QStringLiteral("1"));
    const QString sql =
        QStringLiteral(
            "select count(distinct id) from forms join perfiles_forms on (id=id_form) join "
            "usuarios_perfiles using (id_perfil) where id_usuario='%1' and categoria is not null")
            .arg(admin[0][0]);
    // The categorised forms reached through ADMIN's profiles, each counted once, must equal all
    // forms that have a category, so none of those options is out of ADMIN's reach.
    EXPECT_EQ(con->Filas(sql)[0][0],
              con->Filas(QStringLiteral("select count(*) from forms where categoria is not "
                                        "null"))[0][0]);
    // The 81 options of the main window with their categories.
    EXPECT_EQ(con->Filas(QStringLiteral("select count(*) from forms where categoria in "
                                        "('SOCIOS','COBRANZAS','TESORERIA','CIERRE',"
                                        "'CONTABILIDAD','PROVEEDORES','TABLAS','SISTEMA')"))[0][0],
              QStringLiteral("81"));
    EXPECT_EQ(con->Filas(QStringLiteral("select idlugar from configuracion"))[0][0],
              QStringLiteral("001"));
}

TEST_F(Instalacion, CadaSecuenciaTieneUnaFila)
{
    // The backslash keeps the underscore literal in LIKE, where it would otherwise match any one
    // character. Each sequence table found must hold exactly one row.
    for (const QStringList &f : con->Filas(QStringLiteral(
             "select table_name from information_schema.tables where table_schema=database() "
             "and table_name like 'seq\\_%'")))
        EXPECT_EQ(con->Filas(QStringLiteral("select count(*) from %1").arg(f[0]))[0][0],
                  QStringLiteral("1"))
            << f[0].toStdString();
}

// What a cluster of several offices replicates soundly: InnoDB tables with a primary key.
TEST_F(Instalacion, CadaTablaEsInnoDBConClavePrimaria)
{
    // Lists each base table that is not InnoDB or has no primary key, ordered by name so a failure
    // prints a stable list; the test expects an empty list.
    EXPECT_EQ(con->Filas(QStringLiteral(
                  "select t.table_name, t.engine from information_schema.tables t where "
                  "t.table_schema=database() and t.table_type='BASE TABLE' and (t.engine<>'InnoDB' "
                  "or not exists (select 1 from information_schema.table_constraints k where "
                  "k.table_schema=t.table_schema and k.table_name=t.table_name and "
                  "k.constraint_type='PRIMARY KEY')) order by 1")),
              QList<QStringList>());
}

// ---- demo.sql: loads over the installation, ids and sequences agree, member keys are valid.

bool CuilValido(const QString &c)
{
    // The check digit is computed over the first 10 digits with these weights as (11 - s % 11) %
    // 11, and its first character is compared with the 11th character. A remainder of 0 gives 0,
    // and a remainder of 1 gives 10, so only its leading 1 is compared: s = 100 gives 100 % 11 =
    // 1, hence 10 and the digit 1.
    static const int pesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    if (c.size() != 11)
        return false;
    int s = 0;
    for (int i = 0; i < 10; ++i) {
        if (!c[i].isDigit())
            return false;
        s += c[i].digitValue() * pesos[i];
    }
    return QString::number((11 - s % 11) % 11).at(0) == c[10];
}

bool BloqueCbuValido(const QString &t, int largo, bool complemento)
{
    // The weights repeat 3, 9, 7, 1. The 13 entries cover the 13 summed digits of a 14-character
    // block, and an 8-character block uses the first 7.
    static const int pesos[] = {3, 9, 7, 1, 3, 9, 7, 1, 3, 9, 7, 1, 3};
    if (t.size() != largo)
        return false;
    int s = 0;
    for (int i = 0; i < largo - 1; ++i) {
        if (!t[i].isDigit())
            return false;
        s += t[i].digitValue() * pesos[i];
    }
    // The last digit must be the sum's remainder mod 10, or its complement to 10 when complemento
    // is set and the remainder is not 0. For example, a sum of 47 gives 7, or 3 with the
    // complement.
    int r = s % 10;
    if (complemento && r != 0)
        r = 10 - r;
    return QString::number(r) == t.right(1);
}

// The demo data loads over the installation. The test checks the members' keys, that each
// sequence's next id is unused, the balance of the ledger and the collection processors.
TEST(Demo, CargaSobreLaInstalacionConClavesValidasYSecuenciasAlDia)
{
    BaseDePrueba base(BaseDePrueba::Opciones{true, true, true});
    Conexion con(base);
    const auto socios = con.Filas(
        QStringLiteral("select id_analitica, cuil, ifnull(cbu1,''), ifnull(cbu2,'') from socios"));
    ASSERT_EQ(socios.size(), 200);
    QStringList cuilMalo, cbuMalo;
    for (const QStringList &s : socios) {
        if (!CuilValido(s[1]))
            cuilMalo << s[0];
        // Members without a first CBU block are skipped. When that block is present, both blocks
        // must pass: the 8-character one without the complement and the 14-character one with it.
        if (!s[2].isEmpty() &&
            !(BloqueCbuValido(s[2], 8, false) && BloqueCbuValido(s[3], 14, true)))
            cbuMalo << s[0];
    }
    cuilMalo.sort();
    cbuMalo.sort();
    // The three members with a bad CUIL and the three with a bad CBU are pinned by id. Any other
    // member whose key stops validating, or one of these whose key starts to validate, fails the
    // test.
    EXPECT_EQ(cuilMalo, QStringList({"00100007", "00100077", "00100177"}));
    EXPECT_EQ(cbuMalo, QStringList({"00100013", "00100113", "00100151"}));

    // The next id of each sequence is free.
    struct Seq
    {
        const char *tabla, *secuencia, *clave;
        int digitos;
    };
    const Seq seqs[] = {{"socios", "seq_id_socios", "id_analitica", 5},
                        {"comprobantes", "seq_id_comprobante", "id_comprob", 9},
                        {"dependen", "seq_id_dependen", "id_analitica", 5},
                        {"bancos", "seq_id_bancos", "id_analitica", 5},
                        {"proveedores", "seq_id_proveedores", "id_analitica", 5},
                        {"cuentas_contables", "seq_id_cuenta_contable", "id_cuenta_contable", 5},
                        {"usuarios", "seq_id_usuarios", "coduser", 3},
                        {"perfiles", "seq_id_perfiles", "id_perfil", 3},
                        {"planes", "seq_id_planes", "idplan", 3},
                        {"forma_cobropago", "seq_id_formas_cobropago", "id_forma_cobropago", 3},
                        {"localidades", "seq_id_localidad", "id_localidad", 5}};
    for (const Seq &q : seqs) {
        // next_not_cached_value is read straight from the sequence's table, so reading it does not
        // use up a value the way next value for would.
        const int siguiente = con.Filas(QStringLiteral("select next_not_cached_value from %1")
                                            .arg(QLatin1String(q.secuencia)))[0][0]
                                  .toInt();
        // The candidate id is 001 followed by the next value, padded with zeros to the key's
        // width: a next value of 42 with 5 digits gives 00100042.
        const QString id = QStringLiteral("001%1").arg(siguiente, q.digitos, 10, QLatin1Char('0'));
        EXPECT_EQ(con.Filas(QStringLiteral("select count(*) from %1 where %2='%3'")
                                .arg(QLatin1String(q.tabla), QLatin1String(q.clave), id))[0][0],
                  QStringLiteral("0"))
            << q.secuencia;
        // Keys are compared as text. For keys with the same 001 prefix and width, finding none at
        // or above the candidate shows that no row was loaded past the sequence.
        EXPECT_EQ(con.Filas(QStringLiteral("select count(*) from %1 where %2>='%3'")
                                .arg(QLatin1String(q.tabla), QLatin1String(q.clave), id))[0][0],
                  QStringLiteral("0"))
            << q.secuencia;
    }
    // The ledger balances, and every line of a voucher belongs to an existing voucher.
    EXPECT_EQ(con.Filas(QStringLiteral(
                  "select sum(if(debe_haber='D',importe,-importe)) from asientos"))[0][0],
              QStringLiteral("0.00"));
    // Every entry line's comprob_origen must find its voucher; for a line that does not, the left
    // join leaves c.id_comprob null.
    EXPECT_EQ(con.Filas(QStringLiteral("select count(*) from asientos a left join comprobantes c "
                                       "on (c.id_comprob=a.comprob_origen) where c.id_comprob is "
                                       "null"))[0][0],
              QStringLiteral("0"));
    // The three payroll employers and the two collecting banks have their processors.
    EXPECT_EQ(con.Filas(QStringLiteral("select count(*) from dependen where procesador_cobranza "
                                       "is not null"))[0][0],
              QStringLiteral("3"));
    // Only banks that manage collections are counted, and each of them must have a processor.
    EXPECT_EQ(con.Filas(QStringLiteral("select count(*) from bancos where gestiona_cobranza=1 and "
                                       "procesador_cobranza is not null"))[0][0],
              QStringLiteral("2"));
}

} // namespace
