/*
 * Writes Hospital Garrahan's payroll order and reads its answer in a single pass. EscribirRegistro
 * writes one line per member into the main file, using CampoLegajo for the file number.
 * CerrarArchivoEnvio closes that file, then groups the plans' news by target file before writing
 * them. For the answer, AbrirArchivoRecepcion chooses the file and LeerRespuesta parses all of it
 * into ItemsDescuento and ItemsCuota. LeerRegistro then walks those lists through IndiceDescuento
 * and IndiceCuota instead of reading a file, and TamanoArchivo and PosicionArchivo report progress
 * from the same counters. m_leida ties the steps together: LeerRegistro raises until a load has
 * filled the lists.
 */
#include "collections/UProcesadorCobranzaHospitalGarrahan.h"

#include "core/uFunciones.h"

#include <QFileInfo>
#include <QMap>

namespace {

using EGarrahan = EProcesadorCobranzaHospitalGarrahan;

// These are the digits the answer can hold for a file number, and the characters the order files
// write for it.
constexpr int kDigitosRespuesta = 6;
constexpr int kDigitosArchivo = 4;

} // namespace

TProcesadorCobranzaHospitalGarrahan::TProcesadorCobranzaHospitalGarrahan()
{
    NombreDependencia = QStringLiteral("Hospital Garrahan");
}

TProcesadorCobranzaHospitalGarrahan::~TProcesadorCobranzaHospitalGarrahan() = default;

void TProcesadorCobranzaHospitalGarrahan::LanzarError(const QString &mensaje)
{
    throw EGarrahan(mensaje);
}

// The code is ignored, so every plan gets the same file name.
QString TProcesadorCobranzaHospitalGarrahan::NombreArchivoConcepto(const QString &)
{
    return QStringLiteral("ORBSOC.TXT");
}

QString TProcesadorCobranzaHospitalGarrahan::NombreArchivoPrestaciones()
{
    return QStringLiteral("ORBSUM.TXT");
}

QString TProcesadorCobranzaHospitalGarrahan::UnirArchivosRecepcion()
{
    // An empty list gives an empty path instead of failing.
    return ArchivosRecepcion.isEmpty() ? QString() : ArchivosRecepcion.first();
}

// ---- the order ----

QString TProcesadorCobranzaHospitalGarrahan::CampoLegajo(const QString &idSocio,
                                                         const QString &legajo)
{
    const QString l = legajo.trimmed();
    if (l.isEmpty())
        LanzarError(QStringLiteral("El socio %1 no tiene legajo").arg(idSocio));
    const auto numero = LeerDigitos(l);
    if (!numero)
        LanzarError(
            QStringLiteral("El legajo \"%1\" del socio %2 no es un número").arg(l, idSocio));
    // Digits are counted on the number's value, so leading zeros don't count. "0001234" is 1234,
    // four digits, and passes; "1234567" is refused.
    if (QString::number(*numero).size() > kDigitosRespuesta)
        LanzarError(QStringLiteral("El legajo %1 del socio %2 tiene más de %3 dígitos: el "
                                   "Hospital Garrahan no lo podría devolver")
                        .arg(l, idSocio, QString::number(kDigitosRespuesta)));
    // A longer number keeps its last four characters as typed, so "123456" becomes "3456". A
    // shorter one goes through CampoDerecha to width four.
    return CampoDerecha(l.size() > kDigitosArchivo ? l.right(kDigitosArchivo) : l, kDigitosArchivo,
                        QStringLiteral("El legajo"));
}

void TProcesadorCobranzaHospitalGarrahan::EscribirRegistro(const QString &idSocio, const QDate &,
                                                           Currency importe)
{
    ComoPropio([&] {
        if (!m_archivo || !m_archivo->Abierto() || !m_archivo->ModoEscritura())
            LanzarError(QStringLiteral("No hay una interfaz creada"));
        auto socio = FilaSocio(idSocio);
        const QString legajo = CampoLegajo(idSocio, Valor(socio.get(), QStringLiteral("legajo")));
        // This check runs after the file-number check, so a member with both problems is told
        // about the file number.
        if (importe.Signo() < 0)
            LanzarError(QStringLiteral("El importe del socio %1 es negativo").arg(idSocio));
        // The two-decimal text, for example "1500.00", goes into the eight-character field, and 4
        // + 1 + 8 gives LargoRegistro, 13.
        const QString monto = CampoDerecha(importe.Texto(2), 8, QStringLiteral("El importe"));
        m_archivo->Escribir(legajo + QLatin1Char(',') + monto, LargoRegistro, true);
        m_archivo->NuevaLinea();
    });
}

void TProcesadorCobranzaHospitalGarrahan::CerrarArchivoEnvio()
{
    if (!m_archivo)
        return;
    ComoPropio([&] { m_archivo->Cerrar(); });
    m_archivo.reset();
    TServicioDependencias s = ServicioDep();
    // The plans that share a file go into it one after the other.
    struct TArchivoNovedades
    {
        QString ruta;
        QStringList codigos;
        QStringList lineas;
        QList<TNovedadPlan> novedades;
    };
    // QMap keeps its keys sorted by path, so orden is what preserves the order in which plans
    // first named each file.
    QMap<QString, TArchivoNovedades> archivos;
    QStringList orden;
    for (const TDescuento &d : std::as_const(Descuentos)) {
        const QList<TNovedadPlan> novedades =
            s.ObtenerNovedadesPlan(d.IdPlan, Periodo.Texto(), true);
        QStringList lineas;
        try {
            for (const TNovedadPlan &n : novedades) {
                // A joining uses ValorAlta and a leaving uses ValorBaja. Other operations and
                // blank values write "0".
                const QString &valor = n.operacion == QLatin1String("A")   ? d.ValorAlta
                                       : n.operacion == QLatin1String("B") ? d.ValorBaja
                                                                           : QString();
                QString texto = QStringLiteral("0");
                if (!valor.trimmed().isEmpty()) {
                    const auto v = Currency::DesdeTexto(valor);
                    if (!v)
                        LanzarError(QStringLiteral("El valor \"%1\" del plan %2 no es un importe")
                                        .arg(valor, d.IdPlan));
                    // A whole value goes without decimals.
                    texto = v->Diezmilesimos() % Currency::Escala == 0 ? v->Texto(0) : v->Texto(2);
                }
                auto socio = FilaSocio(n.idSocio);
                // Each news line is 4 + 1 + 3 = 8 characters, which is LargoNovedad.
                lineas << CampoLegajo(n.idSocio, Valor(socio.get(), QStringLiteral("legajo"))) +
                              QLatin1Char(',') +
                              CampoDerecha(texto, 3, QStringLiteral("El valor del plan"));
            }
        } catch (const EProcesadorCobranza &e) {
            // A plan with any bad line is left out before it joins a file, so it cannot spoil the
            // other plans sharing that file. Its news stay unsent.
            Avisar(QStringLiteral("No se escribieron las novedades del concepto %1. %2")
                       .arg(d.CodigoPrestacion, e.Mensaje()),
                   NombreDependencia, true);
            continue;
        }
        // Keying by absolute path merges plans whose paths are spelled differently but name the
        // same file.
        const QString clave = QFileInfo(d.Archivo).absoluteFilePath();
        if (!archivos.contains(clave)) {
            orden << clave;
            archivos[clave].ruta = d.Archivo;
        }
        TArchivoNovedades &a = archivos[clave];
        a.codigos << d.CodigoPrestacion;
        a.lineas << lineas;
        a.novedades << novedades;
    }
    for (const QString &clave : std::as_const(orden)) {
        const TArchivoNovedades &a = archivos[clave];
        // The message names every plan of the file through its codes joined with commas. If
        // writing fails, none of those plans' news is marked sent.
        if (!EscribirArchivoNovedades(a.ruta, a.lineas, a.codigos.join(QStringLiteral(", "))))
            continue;
        for (const TNovedadPlan &n : a.novedades)
            s.MarcarNovedadEnviada(n, IdComprobante());
    }
}

// ---- the employer's answer ----

void TProcesadorCobranzaHospitalGarrahan::AbrirArchivoRecepcion()
{
    ComoPropio([&] {
        auto dep = FilaDependencia();
        // These per-load values are rebuilt on every call, whether loading or posting. The indices
        // restart at zero, so posting walks the lists from the top.
        FechaDeposito = ServicioDep().FechaDepositoSueldo(IdAnalitica);
        CargarDescuentos(false);
        CargarOrdenesSocios();
        CodigoPrestaciones = Valor(dep.get(), QStringLiteral("codigo_prestaciones")).trimmed();
        CuentaPlan.clear();
        FactorSueldo = Currency();
        if (!Descuentos.isEmpty()) {
            // Only the first plan supplies the account and the salary factor. With no plans, both
            // stay empty, and every nonzero plan deduction later becomes not applied.
            CuentaPlan = Descuentos.first().CuentaContable;
            FactorSueldo = Descuentos.first().FactorSueldo;
        }
        Observaciones = QStringLiteral("%1 %2").arg(QStringLiteral("Cobranza"), NombreDependencia);
        IndiceDescuento = IndiceCuota = 0;
        // Posting after a load: the lists the load read.
        if (Estado() != EstadoInicial && m_leida)
            return;
        const QString nombre = Valor(dep.get(), QStringLiteral("nom_arch_recepcion"));
        QString archivo = TInterfazArchivoPlano::UnirRuta(
            Valor(dep.get(), QStringLiteral("path_recepcion")), nombre);
        // With a chooser, the chosen path replaces the configured one and is saved, and a refusal
        // cancels the run. Without a chooser, the configured name must not be empty.
        if (OnBuscarArchivo) {
            if (!OnBuscarArchivo(
                    archivo, QStringLiteral("*.*"),
                    QStringLiteral("Archivos de interfaz para %1").arg(NombreDependencia),
                    QStringLiteral("Todos los archivos (*.*)")))
                LanzarError(QStringLiteral("Ejecución cancelada"));
            const TRutaSeparada r = SepararRuta(archivo);
            Servicio().GuardarArchivoRecepcion(ObtenerTipoAnalitica(), IdAnalitica, r.Archivo,
                                               r.Carpeta);
        } else if (nombre.isEmpty()) {
            LanzarError(
                QStringLiteral("No se indicó en la tabla un nombre de archivo para la recepción"));
        }
        ArchivosRecepcion = QStringList{archivo};
        ArchivoUnido = archivo;
        // m_leida is false while the file is read, so if LeerRespuesta raises, LeerRegistro keeps
        // refusing until a load succeeds.
        m_leida = false;
        LeerRespuesta(archivo);
        m_leida = true;
    });
}

void TProcesadorCobranzaHospitalGarrahan::LeerRespuesta(const QString &archivo)
{
    // All three lists are cleared so that a reload never mixes in a previous file's items.
    ItemsDescuento.clear();
    ItemsCuota.clear();
    m_origenes.clear();
    const TRutaSeparada r = SepararRuta(archivo);
    TInterfazArchivoPlano a(r.Carpeta, r.Archivo);
    if (!a.Abrir(false, true))
        LanzarError(QStringLiteral("No se pudo abrir el archivo %1").arg(archivo));
    TServicioDependencias s = ServicioDep();
    // The key is the numeric value, so "0123" and "123" count as the same file number.
    QHash<qint64, int> vistos; // file number -> line
    int registros = 0;
    for (a.NuevaLinea(); !a.FinDeArchivo(); a.NuevaLinea()) {
        const QString linea = a.Linea();
        if (linea.trimmed().isEmpty())
            continue;
        const int n = a.NumeroLinea();
        const QString ln = QString::number(n);
        // Runs of separators count as one: the fields are numbered after joining them.
        const QStringList campos = linea.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // After separators are merged, "123;;a;b" has three fields, so an empty field shifts the
        // later ones left.
        if (campos.size() < 8)
            LanzarError(QStringLiteral("La línea %1 del archivo %2 tiene %3 campos y un registro "
                                       "del Hospital Garrahan tiene al menos 8")
                            .arg(ln, archivo, QString::number(campos.size())));
        const QString legajo = campos[0].trimmed();
        const auto numero = LeerDigitos(legajo);
        if (!numero)
            LanzarError(QStringLiteral("El legajo de la línea %1 del archivo %2 no es un número: "
                                       "\"%3\"")
                            .arg(ln, archivo, campos[0]));
        const auto plan = LeerImporte(campos[6]);
        if (!plan)
            LanzarError(QStringLiteral("El campo 7 de la línea %1 del archivo %2 no es un "
                                       "importe: \"%3\"")
                            .arg(ln, archivo, campos[6]));
        const auto cuota = LeerImporte(campos[7]);
        if (!cuota)
            LanzarError(QStringLiteral("El campo 8 de la línea %1 del archivo %2 no es un "
                                       "importe: \"%3\"")
                            .arg(ln, archivo, campos[7]));
        if (vistos.contains(*numero))
            LanzarError(QStringLiteral("El legajo %1 está en las líneas %2 y %3 del archivo %4")
                            .arg(legajo, QString::number(vistos.value(*numero)), ln, archivo));
        vistos.insert(*numero, n);
        ++registros;
        TRegistroNoAplicado o;
        o.archivo = archivo;
        o.linea = n;
        o.dato = QStringLiteral("legajo ") + legajo;
        // Until a member is found, the not-applied amount is the whole line, plan plus dues.
        o.importe = *plan + *cuota;
        const QString socio = SocioUnico(s.BuscarSocioActivoPorLegajo(IdAnalitica, legajo), o);
        // A line without a single member adds nothing to either list.
        if (socio.isEmpty())
            continue;
        // A zero plan deduction adds no plan item, but the dues item below is always added, even
        // when it is zero.
        if (!plan->EsCero()) {
            if (CuentaPlan.isEmpty()) {
                o.importe = *plan;
                o.motivo =
                    Descuentos.isEmpty()
                        ? QStringLiteral("La dependencia no tiene planes")
                        : QStringLiteral("El plan %1 (código %2) no tiene cuenta contable")
                              .arg(Descuentos.first().IdPlan, Descuentos.first().CodigoPrestacion);
                ErrorAlCargar(o.motivo);
                NoAplicado(o);
            } else {
                // The original and collected amounts start equal, and n lets each posting point
                // back to its answer line.
                ItemsDescuento.append({socio, *plan, *plan, true, n});
            }
        }
        ItemsCuota.append({socio, *cuota, *cuota, false, n});
    }
    a.Cerrar();
    if (registros == 0)
        LanzarError(QStringLiteral("El archivo %1 no tiene registros").arg(archivo));
}

// Nothing stays open here, because LeerRespuesta closes the file it reads.
void TProcesadorCobranzaHospitalGarrahan::CerrarArchivoRecepcion() {}

bool TProcesadorCobranzaHospitalGarrahan::LeerRegistro(TRegistroCobranza &r)
{
    return ComoPropio([&] {
        if (!m_leida)
            LanzarError(QStringLiteral("No hay una interfaz creada"));
        r.fecha = FechaDeposito;
        const TDatosCobranzaGarrahan *x = nullptr;
        // Every plan item comes out before any dues item, and each call advances exactly one
        // index.
        if (IndiceDescuento < ItemsDescuento.size())
            x = &ItemsDescuento[IndiceDescuento++];
        else if (IndiceCuota < ItemsCuota.size())
            x = &ItemsCuota[IndiceCuota++];
        else
            return false;
        r.linea = x->Linea;
        r.idSocio = x->IdSocio;
        r.tipo = tcNoProcesar;
        // A zero amount still counts as a record but comes back as tcNoProcesar.
        if (x->ImporteCobrado.EsCero())
            return true;
        if (x->EsDescuento) {
            // The plans can change between the load and the posting. Every plan deduction is
            // posted against the first plan, so at least one must remain.
            if (Descuentos.isEmpty())
                LanzarError(QStringLiteral("La dependencia ya no tiene el plan de los descuentos "
                                           "leídos: vuelva a cargar la cobranza"));
            TRegistroNoAplicado o;
            o.archivo = ArchivoUnido;
            o.linea = x->Linea;
            RegistroDePlan(r, &Descuentos.first(), Descuentos.firstKey(), x->ImporteCobrado, o);
        } else {
            RegistroDeCuota(r, x->ImporteCobrado);
        }
        return true;
    });
}

qint64 TProcesadorCobranzaHospitalGarrahan::TamanoArchivo()
{
    // For example, 3 plan items and 5 dues items give 8, and PosicionArchivo then runs from 0 to
    // 8.
    return ItemsDescuento.size() + ItemsCuota.size();
}

qint64 TProcesadorCobranzaHospitalGarrahan::PosicionArchivo()
{
    return IndiceDescuento + IndiceCuota;
}
