// The database accounts: the program's fixed account does what the program does (rows,
// temporary tables, sequences, and the triggers that fire on its writes) and nothing that
// changes the schema or other databases; the installer's password stays with its owner.

#include "common/BaseDePrueba.h"
#include "data/bdaccessClass.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// One test database serves the whole suite, while each test gets a fresh fixture and so its own
// connection. Session state such as temporary tables does not carry from one test to the next, but
// rows do, so the tests delete what they insert.
class Cuentas : public ::testing::Test
{
protected:
    // The database is built once, with default options, before the suite's first test and freed
    // after its last; base is null outside that span.
    static void SetUpTestSuite() { base = new BaseDePrueba(BaseDePrueba::Opciones{}); }
    static void TearDownTestSuite()
    {
        delete base;
        base = nullptr;
    }
    // This runs before each test, so programa, a new member of each fixture instance, connects
    // with the shared database's connection string.
    void SetUp() override { programa.Conectar(base->CadenaConexion()); }

    static inline BaseDePrueba *base = nullptr;
    CBDAccess programa;
};

} // namespace

TEST_F(Cuentas, LaDelProgramaHaceLoQueElProgramaHace)
{
    programa.Ejecutar(QStringLiteral("insert into perfiles (id_perfil, descripcion) "
                                     "values ('PC0001', 'cuentas')"));
    // EjecutarContando gives the number of rows touched. A count of 1 proves the update and the
    // delete reached the row just inserted, and the delete leaves perfiles as it was for later
    // tests.
    EXPECT_EQ(programa.EjecutarContando(QStringLiteral(
                  "update perfiles set descripcion='otra' where id_perfil='PC0001'")),
              1);
    EXPECT_EQ(
        programa.EjecutarContando(QStringLiteral("delete from perfiles where id_perfil='PC0001'")),
        1);

    // Temporary tables, as the members' and the reports' queries make them.
    programa.Ejecutar(QStringLiteral("CREATE TEMPORARY TABLE cuentas_tmp (id int, nombre "
                                     "varchar(20)) ENGINE=MEMORY"));
    programa.Ejecutar(QStringLiteral("insert into cuentas_tmp values (1, 'a')"));
    // This temporary table is filled from the other one, so both the plain create and the
    // create-as-select form must be allowed.
    programa.Ejecutar(QStringLiteral(
        "CREATE TEMPORARY TABLE cuentas_tmp2 ENGINE=InnoDB select * from cuentas_tmp"));
    EXPECT_EQ(programa.ConsultarValor(QStringLiteral("select count(*) from cuentas_tmp2")),
              QStringLiteral("1"));
    programa.Ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS cuentas_tmp, cuentas_tmp2"));

    // Sequences: the next value, and SETVAL as the installation and demo data use it.
    const qint64 id =
        programa.ConsultarValor(QStringLiteral("select next value for seq_id_pais")).toLongLong();
    EXPECT_GT(id, 0);
    // After setval to id + 10, the next value is id + 11: with id 5, setval sets 15 and the next
    // value is 16.
    programa.ConsultarValor(QStringLiteral("select setval(seq_id_pais, %1)").arg(id + 10));
    EXPECT_EQ(
        programa.ConsultarValor(QStringLiteral("select next value for seq_id_pais")).toLongLong(),
        id + 11);

    // Triggers made by the installer fire on the program's writes.
    programa.Ejecutar(QStringLiteral(
        "insert into bajas_comprobantes (id_comprob, id_tipo_comprob) values ('PC0001', 'X')"));
    // The insert gives no ts_baja, so a non-empty value can only come from a trigger.
    EXPECT_FALSE(programa
                     .ConsultarValor(QStringLiteral(
                         "select ts_baja from bajas_comprobantes where id_comprob='PC0001'"))
                     .isEmpty());
    programa.Ejecutar(QStringLiteral("delete from bajas_comprobantes where id_comprob='PC0001'"));
}

TEST_F(Cuentas, LaDelProgramaNoCambiaElEsquemaNiOtrasBases)
{
    const char *const prohibidas[] = {
        "create table cuentas_nueva (id int) ENGINE=InnoDB",
        "drop table perfiles",
        "alter table perfiles add column nueva int",
        "truncate table perfiles",
        "create index ix_cuentas on perfiles (descripcion)",
        "create view v_cuentas as select * from perfiles",
        "create sequence s_cuentas",
        "alter sequence seq_id_pais restart with 1",
        "create trigger tr_cuentas before insert on perfiles for each row set new.descripcion='x'",
        "drop trigger tr_comprobantes_alta",
        "lock tables perfiles write",
        "create database orbelia_cuentas_otra",
        "drop database orbelia_cuentas_no_existe",
        "grant select on perfiles to 'orbelia'@'%'",
    };
    // Each statement must throw. One that runs is reported by its text, and the loop goes on to
    // the rest.
    for (const char *sql : prohibidas) {
        try {
            programa.Ejecutar(QString::fromLatin1(sql));
            ADD_FAILURE() << sql << ": permitida";
        } catch (const EBDAccessError &e) {
            // Access denied to the database (1044) or to the table (1142).
            EXPECT_TRUE(e.Codigo() == 1044 || e.Codigo() == 1142) << sql << ": " << e.what();
        }
    }
    // In case the create database above went through, the database is dropped with the test base's
    // own script runner rather than the program's connection.
    base->EjecutarScript(QStringLiteral("drop database if exists orbelia_cuentas_otra"));
    // perfiles still being there shows that the drop table above did not go through.
    EXPECT_EQ(programa.ConsultarValor(QStringLiteral("select count(*) from information_schema."
                                                     "tables where table_schema=database() and "
                                                     "table_name='perfiles'")),
              QStringLiteral("1"));
}

TEST(CuentaInstalador, SuContrasenaSoloLaLeeSuDueno)
{
    // The environment variable, when set and not empty, takes the place of the file under the
    // source tree.
    QString ruta = qEnvironmentVariable("ORBELIA_DB_INSTALADOR");
    if (ruta.isEmpty())
        ruta = BaseDePrueba::RutaFuente(QStringLiteral("var/instalador.cnf"));
    ASSERT_TRUE(QFile::exists(ruta)) << ruta.toStdString();
    const auto permisos = QFile::permissions(ruta);
    const auto otros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Any group or other permission bit fails the test, so only the owner may read, write or run
    // the file.
    EXPECT_FALSE(permisos & otros) << ruta.toStdString();
    const BaseDePrueba::Cuenta instalador = BaseDePrueba::Instalador();
    // The installer's account must be a user other than orbelia and must have a password of at
    // least 16 characters.
    EXPECT_NE(instalador.usuario, QStringLiteral("orbelia"));
    EXPECT_GE(instalador.clave.size(), 16);
}
