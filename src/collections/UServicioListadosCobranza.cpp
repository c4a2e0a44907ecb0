#include "collections/UServicioListadosCobranza.h"

namespace {

Currency ImporteDe(const cRecSet *r, const QString &columna)
{
    const QString texto = Valor(r, columna);
    if (texto.isEmpty())
        return {};
    const auto v = Currency::DesdeTexto(texto);
    if (!v)
        throw EMutualError(QStringLiteral("Importe inválido en %1: '%2'").arg(columna, texto));
    return *v;
}

QString ImporteONulo(Currency importe)
{
    return importe == Currency() ? QStringLiteral("NULL") : importe.Texto(2);
}

} // namespace

PRecSet TServicioListadosCobranza::LineasOrdenSocios(const QString &idComprob)
{
    return m.Consultar(
        QStringLiteral("select s.id_analitica, s.legajo, s.apellido, s.nombre, a.importe  from "
                       "asientos a join socios s  on (a.id_analitica=s.id_analitica)  where "
                       "a.comprob_origen=") +
        m.Q(idComprob) + QStringLiteral(" and  a.id_tipo_analitica=") +
        m.Q(m.Definicion(QStringLiteral("TANA_SOCIO"))) +
        QStringLiteral(" and  a.id_cuenta_contable=") +
        m.Q(m.Definicion(QStringLiteral("CC_ACOBSOCIOS"))) +
        QStringLiteral(" order by apellido, nombre"));
}

PRecSet TServicioListadosCobranza::RechazosPeriodos(const QString &periodo1,
                                                    const QString &periodo2,
                                                    const QString &idDependencia)
{
    return m.Consultar(
        QStringLiteral("select a.id_analitica, s.descripcion, c.periodo, "
                       "if(a.debe_haber='D',a.importe, -a.importe) as importe, a.observaciones  "
                       "from socios s join asientos a on  (a.id_analitica=s.id_analitica) join "
                       "comprobantes c on  (a.comprob_derivado=c.id_comprob)  where "
                       "c.id_tipo_comprob=") +
        m.Q(m.Definicion(QStringLiteral("TCOM_COBRECH"))) + QStringLiteral(" and (c.periodo=") +
        m.Q(periodo1) + QStringLiteral(" or c.periodo=") + m.Q(periodo2) +
        QStringLiteral(") and s.iddependencia=") + m.Q(idDependencia) +
        QStringLiteral(" order by id_analitica, s.descripcion, c.periodo "));
}

bool TServicioListadosCobranza::ExisteCierreCobranza(const QString &idDependencia,
                                                     const QString &periodo)
{
    return m.ConsultarValor(QStringLiteral("select 1 from cortes_dependencias where id_dependen=") +
                            m.Q(idDependencia) + QStringLiteral(" and periodo=") + m.Q(periodo) +
                            QStringLiteral(" and comprob_cierre is not null")) ==
           QStringLiteral("1");
}

TServicioListadosCobranza::TRegistrosBanco
TServicioListadosCobranza::ContarRegistrosBanco(const QString &tipoAnalitica,
                                                const QString &idBanco, const QString &periodo)
{
    const QString orden = m.Definicion(QStringLiteral("TCOM_OCOBRANZA"));
    const QString cobranza = m.Definicion(QStringLiteral("TCOM_COBRANZA"));
    const QString rechazo = m.Definicion(QStringLiteral("TCOM_COBRECH"));
    const QString aCobrar = m.Definicion(QStringLiteral("CC_ACOBSOCIOS"));
    const QString carga = m.Definicion(QStringLiteral("CC_CARGANTCOB"));
    const QString canal = QStringLiteral(" and c.id_tipo_analitica=") + m.Q(tipoAnalitica) +
                          QStringLiteral(" and c.id_analitica=") + m.Q(idBanco);
    TRegistrosBanco r;
    r.enviados =
        m.ConsultarValor(QStringLiteral("select count(*)  from asientos a join comprobantes c  on "
                                        "(a.comprob_derivado=c.id_comprob)  where c.periodo=") +
                         m.Q(periodo) + QStringLiteral(" and c.id_tipo_comprob=") + m.Q(orden) +
                         canal + QStringLiteral(" and  a.id_cuenta_contable=") + m.Q(aCobrar) +
                         QStringLiteral(" and ") + m.CondVigente(QStringLiteral("c")))
            .toInt();
    const QString unidos =
        QStringLiteral("select count(*)  from asientos a join comprobantes c  on "
                       "(a.comprob_derivado=c.id_comprob) join comprobantes d  on "
                       "(a.comprob_origen=d.id_comprob)  where c.periodo=") +
        m.Q(periodo) + QStringLiteral(" and c.id_tipo_comprob=");
    const QString vigentes = QStringLiteral(" and (d.id_tipo_comprob=") + m.Q(cobranza) +
                             QStringLiteral(") and ") + m.CondVigente(QStringLiteral("c")) +
                             QStringLiteral(" and ") + m.CondVigente(QStringLiteral("d"));
    r.aceptados = m.ConsultarValor(unidos + m.Q(cobranza) + canal +
                                   QStringLiteral(" and  (a.id_cuenta_contable=") + m.Q(aCobrar) +
                                   QStringLiteral(" or  a.id_cuenta_contable=") + m.Q(carga) +
                                   QStringLiteral(")") + vigentes)
                      .toInt();
    r.rechazados =
        m.ConsultarValor(unidos + m.Q(rechazo) + canal +
                         QStringLiteral(" and  a.id_cuenta_contable=") + m.Q(aCobrar) + vigentes)
            .toInt();
    return r;
}

PRecSet TServicioListadosCobranza::SociosCodigosEnvio(const QString &idDependencia)
{
    return m.Consultar(
        QStringLiteral("select s.id_analitica, s.descripcion, s.codigo_cobranza, ") +
        m.SiNulo(QStringLiteral("iad.importe1"), QStringLiteral("0.00")) +
        QStringLiteral(" as importe1, ") +
        m.SiNulo(QStringLiteral("iad.importe2"), QStringLiteral("0.00")) +
        QStringLiteral(" as importe2, ") +
        m.SiNulo(QStringLiteral("iad.importe3"), QStringLiteral("0.00")) +
        QStringLiteral(" as importe3,  s.aprobado  from socios s left join importes_ad_hoc iad "
                       "on  (s.id_analitica=iad.id_socio)  where iddependencia=") +
        m.Q(idDependencia) + QStringLiteral(" and fecha_baja is null  order by s.descripcion"));
}

void TServicioListadosCobranza::GuardarCodigoCobranza(const QString &idSocio, const QString &codigo)
{
    m.Ejecutar(QStringLiteral("update socios set codigo_cobranza=") + m.ValorONulo(codigo) +
               QStringLiteral(" where id_analitica=") + m.Q(idSocio));
}

QString TServicioListadosCobranza::CodigoCobranzaSocio(const QString &idSocio)
{
    return m.ConsultarValor(QStringLiteral("select codigo_cobranza  from socios where "
                                           "id_analitica=") +
                            m.Q(idSocio));
}

void TServicioListadosCobranza::GuardarImportesAdHoc(const QString &idSocio,
                                                     const std::array<Currency, 3> &importes)
{
    const QString i1 = ImporteONulo(importes[0]);
    const QString i2 = ImporteONulo(importes[1]);
    const QString i3 = ImporteONulo(importes[2]);
    // The member's row is keyed: an existing one is replaced, never doubled.
    m.Ejecutar(QStringLiteral("insert into importes_ad_hoc (id_socio,importe1,importe2,importe3)  "
                              "values (") +
               m.Q(idSocio) + QLatin1Char(',') + i1 + QLatin1Char(',') + i2 + QLatin1Char(',') +
               i3 + QStringLiteral(") on duplicate key update importe1 = ") + i1 +
               QStringLiteral(", importe2 = ") + i2 + QStringLiteral(", importe3 = ") + i3);
}

std::array<Currency, 3> TServicioListadosCobranza::ImportesAdHoc(const QString &idSocio)
{
    auto r = m.Consultar(
        QStringLiteral("select ") + m.SiNulo(QStringLiteral("importe1"), QStringLiteral("0.00")) +
        QStringLiteral(" as importe1, ") +
        m.SiNulo(QStringLiteral("importe2"), QStringLiteral("0.00")) +
        QStringLiteral(" as importe2, ") +
        m.SiNulo(QStringLiteral("importe3"), QStringLiteral("0.00")) +
        QStringLiteral(" as importe3  from importes_ad_hoc where id_socio=") + m.Q(idSocio));
    if (!r)
        return {};
    return {ImporteDe(r.get(), QStringLiteral("importe1")),
            ImporteDe(r.get(), QStringLiteral("importe2")),
            ImporteDe(r.get(), QStringLiteral("importe3"))};
}

void TServicioListadosCobranza::GuardarAprobado(const QString &idSocio, Currency importe)
{
    m.Ejecutar(QStringLiteral("update socios set aprobado = ") + importe.Texto(2) +
               QStringLiteral(" where id_analitica=") + m.Q(idSocio));
}
