#pragma once
// Table descriptions of the shop database for test files, with exactly the
// columns the code names, in their stored order. Rows are written positionally,
// so a subsystem that needs more columns of a table extends its description here.

#include "test_support.h"

#include <QString>
#include <QStringList>

namespace morvane::test::shop {

// Counters: NameID, LastID.
QString lastIdTable();

// Version and brand look-ups.
QString systemTable();       // System(Ver)
QString brandTable();        // Brand(BrandID, BrandName)
QString ptaBrandIdTable();   // Pta_BrandID(BrandID, BrandCar)

// Brand-ID scheme, tables named with the BrandID in plain decimal.
QString ptaTable(qint32 brandId);   // Pta<B>(PartID, PartNO)
QString altTable(qint32 brandId);   // Alt<B>(AltID)
QString altGTable(qint32 brandId);  // AltG<B>(ID, PartID, AltID)
QString facDTable(qint32 brandId);  // FacD<B>(ID, PartID, FacID)
QString facTable();                 // Fac(FacID)
QString altGXTable();               // AltGX(PartID)

// Brand-code scheme, tables named with the BrandCode ("07", "007").
QString ptaCodeTable(const QString& code);   // Pta_<C>(PartID)
QString ptaAltGTable(const QString& code);   // Pta_AltG_<C>(PartID, AltID)
QString ptaAltGXTable();                     // Pta_AltGX(PartID)
QString ptaModelIdTable();                   // Pta_ModelID(ID, BrandID, ModelID, FBModel, BModel, Model, Flag)
QString ptaBrandCarTable();                  // Pta_BrandCar(PartID, BrandID, ModelID, BrandCar, Model)
QString ptaModelTable();                     // Pta_Model(PartID, NoModel)

// Every table of the replacement groups and counters of one brand.
QStringList brandIdGroupTables(qint32 brandId);
QStringList brandCodeGroupTables(const QString& code);

}  // namespace morvane::test::shop
