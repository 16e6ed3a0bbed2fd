#pragma once

#include <QRectF>
#include <QString>
#include <QStringView>

class QPainter;

// The program's own bank marks: a framed badge with the bank's code on a dark
// block and its short name beside it. "*" is the general mark, a plain frame
// that lets the bank's name label show through.
void DesenharLogoBanco(QPainter& painter, const QRectF& lugar, QStringView codigo);

// The short name on a bank's badge, from the name its rules give ("Banco
// Itaú S.A." -> "ITAÚ"); empty when the bank has no rules.
QString NomeCurtoBanco(QStringView codigo);
