#pragma once
// What the benchmark programs share: a connection to their own base on the private server, the
// elapsed seconds and statement counts they report, and a workstation (its folder, session and
// service object) like the one the program opens.

#include "common/BaseDePrueba.h"
#include "core/UMutualMySQL.h"
#include "core/USessionBase.h"
#include "core/UVersionEsquema.h"
#include "data/UCadenaConexion.h"
#include "data/bdaccessClass.h"
#include "platform/UIni.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

inline std::shared_ptr<CBDAccess> Conectar(const QString &base)
{
    auto bd = std::make_shared<CBDAccess>();
    bd->Conectar(
        ArmarCadenaConexion(base, "orbelia", BaseDePrueba::Servidor(), BaseDePrueba::Puerto()));
    return bd;
}

// A base kept from an earlier run is used again only while it has this build's schema: one left
// by an older build fails on what a newer schema added.
inline bool BaseVigente(CBDAccess &servidor, const QString &base)
{
    if (servidor.ConsultarValor("show databases like '" + base + "'").isEmpty())
        return false;
    return servidor.ConsultarValor("select max(version) from `" + base + "`.versiones").toInt() ==
           VERSION_ESQUEMA;
}

// Makes the base with bench/generar-datos unless an up-to-date one is kept from an earlier run;
// socios 0 leaves the generator's own count.
inline void AsegurarBase(const QString &base, int socios = 0)
{
    auto servidor = Conectar(QString());
    if (BaseVigente(*servidor, base))
        return;
    QStringList argumentos{"--base", base, "--puerto", BaseDePrueba::Puerto(), "--nuevo"};
    if (socios > 0)
        argumentos << "--socios" << QString::number(socios);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(BaseDePrueba::RutaFuente("bench/generar-datos"), argumentos);
    p.waitForFinished(-1);
}

inline double Segundos(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// Statements the server has received on this connection so far.
inline qint64 Sentencias(CBDAccess &bd)
{
    auto r = bd.Consultar("show session status like 'Questions'");
    return r ? r->Valor("Value").toLongLong() : 0;
}

// ADMIN at branch 0001 on a workstation of its own, connected to the base.
struct TPuestoBench
{
    explicit TPuestoBench(const QString &base) : bd(Conectar(base))
    {
        TIniFile(QDir(carpeta.path()).filePath("ORBELIA.INI"))
            .WriteString("Contabilidad", "Sucursal", "0001");
        sesion.AsignarUsuario("001001", "ADMIN", 99, 0);
        sesion.AsignarIdentificadorEquipo("bench");
        m.AsignarBD(bd);
        m.AsignarSesion(&sesion);
        m.AsignarCarpetaConfiguracion(carpeta.path());
    }

    QTemporaryDir carpeta;
    TSessionBase sesion;
    std::shared_ptr<CBDAccess> bd;
    TMutualMySQL m;
};
