/*
 * Builds the world that each fuzz input is tested against and runs one input through a load and a
 * post. IniciarObjetivo must run once before any ProbarRespuesta, and it fills the global g. That
 * setup includes the Qt application, dialogs that answer No, a test database, a temporary folder
 * with the workstation INI, and a session-bound TMutualMySQL. Bank and employer rows point their
 * reception path at that folder, with RESP.TXT as the file name. ProbarRespuesta writes the input
 * to that file, loads it with one processor and posts it with a fresh one under a TTransaccion. It
 * then aborts if a refused answer was posted, or if a failed post changed the voucher or entry
 * counts.
 */
#include "ObjetivoCobranzas.h"

#include "collections/UProcesadorCobranza.h"
#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "data/bdaccessClass.h"
#include "platform/UDialogos.h"
#include "platform/UIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Messages go nowhere; questions are answered No.
class DialogosMudos : public Dialogos::IDialogos
{
public:
    // Every message or question returns No, so any prompt during a load or post takes the refusing
    // branch instead of blocking the run.
    Dialogos::Respuesta Mensaje(const QString &, const QString &, Dialogos::Icono,
                                Dialogos::Botones) override
    {
        return Dialogos::Respuesta::No;
    }
    // File pickers return an empty path, the same as a cancelled dialog.
    QString AbrirArchivo(const QString &, const QString &, const QString &) override { return {}; }
    QString GuardarArchivo(const QString &, const QString &, const QString &,
                           const QString &) override
    {
        return {};
    }
    QString ElegirCarpeta(const QString &, const QString &) override { return {}; }
    // No text is ever supplied; nullopt stands for a cancelled prompt.
    std::optional<QString> PedirTexto(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

// Members are destroyed in reverse declaration order. mutual therefore goes before sesion and bd,
// which it refers to, and app outlives all the rest.
struct TObjetivo
{
    QString procesador;
    std::unique_ptr<QCoreApplication> app;
    DialogosMudos dialogos;
    std::unique_ptr<BaseDePrueba> base;
    std::unique_ptr<QTemporaryDir> carpeta;
    std::shared_ptr<CBDAccess> bd;
    // mutual keeps a pointer to this session (AsignarSesion(&g->sesion)), so the session must
    // outlive mutual.
    TSessionBase sesion;
    std::unique_ptr<TMutualMySQL> mutual;
    QString respuesta;
};

TObjetivo *g = nullptr;

// Each call builds an independent processor for the seeded bank, dated 2004-03-05 for period
// 200403, so the load and the post in ProbarRespuesta share no state. The empty
// OnFechaDebitoAnteriorAMinima handler leaves its flag untouched instead of asking.
std::unique_ptr<TProcesadorCobranza> Procesador()
{
    auto p = TProcesadorCobranzaFactory::CrearProcesador(g->procesador);
    p->AsignarMutual(g->mutual.get());
    p->IdAnalitica = "00900001";
    p->Fecha = QDate(2004, 3, 5);
    p->Periodo.AsignarTexto("200403");
    p->OnFechaDebitoAnteriorAMinima = [](bool &, const QDate &, const QDate &) {};
    return p;
}

} // namespace

void IniciarObjetivo(int *argc, char ***argv, const QString &procesador)
{
    g = new TObjetivo;
    g->procesador = procesador;
    g->app = std::make_unique<QCoreApplication>(*argc, *argv);
    Dialogos::Instalar(&g->dialogos);
    g->base = std::make_unique<BaseDePrueba>();
    g->carpeta = std::make_unique<QTemporaryDir>();
    // The configuration folder given to mutual below holds an INI whose Contabilidad/Sucursal is
    // "0001".
    TIniFile(QDir(g->carpeta->path()).filePath("ORBELIA.INI"))
        .WriteString("Contabilidad", "Sucursal", "0001");
    g->bd = std::make_shared<CBDAccess>();
    g->bd->Conectar(g->base->CadenaConexion());
    g->sesion.AsignarUsuario("00100007", "FUZZ", 1, 0);
    g->mutual = std::make_unique<TMutualMySQL>();
    g->mutual->AsignarBD(g->bd);
    g->mutual->AsignarSesion(&g->sesion);
    g->mutual->AsignarCarpetaConfiguracion(g->carpeta->path());
    // The bank's reception path and file name resolve to g->respuesta, the file that each input is
    // written to.
    g->bd->Ejecutar("insert into bancos (id_analitica, descripcion, gestiona_cobranza, "
                    "procesador_cobranza, path_recepcion, nom_arch_recepcion) values "
                    "('00900001','Banco',1," +
                    TNucleo::Q(procesador) + "," + TNucleo::Q(g->carpeta->path()) + ",'RESP.TXT')");
    // The members of the seeds' answers.
    g->bd->Ejecutar("insert into socios (id_analitica, descripcion, cbu1, cbu2) values "
                    "('00012301','A','00701234','00012345678901'),"
                    "('00012302','B','00701234','00012345678901'),"
                    "('00012345','C','00701234','00012345678901')");
    // Maps the bank's return code R10 so answers that carry it resolve to a known reason.
    g->bd->Ejecutar("insert into codigos_retorno values ('BCO','00900001','R10','Fondos','FON')");
    // The employers' answers: an employer of the processor with a plan that has an account and
    // a salary factor and one that has no account, and members found by file number, surname or
    // document (two of them share the last digits of their file numbers).
    g->bd->Ejecutar("insert into dependen (id_analitica, descripcion, procesador_cobranza, "
                    "codigo_prestaciones, path_recepcion, nom_arch_recepcion, f_deposito_sueldo) "
                    "values ('00900001','Dependencia'," +
                    TNucleo::Q(procesador) + ",'604'," + TNucleo::Q(g->carpeta->path()) +
                    ",'RESP.TXT','2004-03-05')");
    g->bd->Ejecutar("insert into planes (idplan, id_tipo_analitica, id_analitica, "
                    "id_cuenta_contable, codigo_prestacion, factor_sueldo) values "
                    "('00900001','DEP','00900001','00100021','123',2),"
                    "('00900002','DEP','00900001',NULL,'777',NULL)");
    // Besides the shared trailing digits (15555 and 25555), the two GOMEZ rows also share document
    // 20777888, so matching by document alone finds two members.
    g->bd->Ejecutar(
        "insert into socios (id_analitica, apellido, descripcion, iddependencia, legajo, "
        "id_tipo_documento, nro_documento, cuil, sueldobruto) values "
        "('00012401','PEREZ','PEREZ, JUAN','00900001','98765','001001','1234567',"
        "'20012345678',1000),"
        "('00012402','MUÑOZ','MUÑOZ, ANA','00900001','4321','001001','30111222',"
        "'27301112224',1000),"
        "('00012403','GOMEZ','GOMEZ, LUIS','00900001','15555','001001','20777888',"
        "'20207778885',1000),"
        "('00012404','GOMEZ','GOMEZ, EVA','00900001','25555','001001','20777888',"
        "'27207778884',1000)");
    // The same folder and name stored in the bank and employer rows.
    g->respuesta = QDir(g->carpeta->path()).filePath("RESP.TXT");
}

int ProbarRespuesta(const uint8_t *datos, size_t largo)
{
    {
        // Scoped so the QFile is closed, and its bytes written out, before the processor reads the
        // file. Truncate leaves no tail from a longer earlier input.
        QFile f(g->respuesta);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(reinterpret_cast<const char *>(datos), qint64(largo));
    }
    // A load counts as refused when it raises Exception or ends in any state other than
    // EstadoCargado.
    bool rechazada = false;
    try {
        auto p = Procesador();
        p->CargarCobranza();
        rechazada = p->Estado() != TProcesadorCobranza::EstadoCargado;
    } catch (const Exception &) {
        rechazada = true;
    }
    // Everything the post writes stays inside this guard's transaction and is undone when it goes
    // out of scope, so inputs do not accumulate rows.
    TTransaccion t(*g->mutual);
    // Voucher and entry counts joined as "vouchers/entries", so a single text comparison detects a
    // change in either table.
    const QString antes = g->bd->ConsultarValor(
        "select concat((select count(*) from comprobantes),'/',(select count(*) from asientos))");
    bool grabada = false;
    try {
        // A fresh processor re-reads the file for the post. A post that raises leaves grabada
        // false.
        Procesador()->GrabarCobranza(true);
        grabada = true;
    } catch (const Exception &) {
    }
    const QString despues = g->bd->ConsultarValor(
        "select concat((select count(*) from comprobantes),'/',(select count(*) from asientos))");
    // Load and post must agree: a post that succeeds after a refused load stops the run.
    if (rechazada && grabada) {
        std::fprintf(stderr, "Se grabó una respuesta que la carga rechazó\n");
        std::abort();
    }
    if (!grabada && antes != despues) {
        std::fprintf(stderr, "Una grabación rechazada dejó comprobantes o asientos: %s -> %s\n",
                     qPrintable(antes), qPrintable(despues));
        std::abort();
    }
    return 0; // the guard rolls back whatever was posted
}
