/*
 * Transposes, multiplies and inverts matrices held as lists of rows, building each result in a new
 * matrix and leaving the arguments untouched. An empty matrix doubles as the failure value. Since
 * an empty operand gives an empty product or transpose, a refused inversion carries through a
 * chain of calls and one test at the end finds it.
 */
#include "app/globals/calibration/CalibrationMatrix.h"
#include <QDebug>

namespace calibration {

static Matrix zeros(qsizetype rows, qsizetype cols) { return Matrix(rows, QList<double>(cols, 0.0)); }

Matrix transpose_matrix(const Matrix& m) {
    if (m.isEmpty() || m.first().isEmpty()) return {};
    Matrix t = zeros(m.first().size(), m.size());
    // The first row sets the width: value(i) reads 0 where a later row is shorter.
    for (qsizetype i = 0; i < t.size(); ++i)
        for (qsizetype j = 0; j < m.size(); ++j) t[i][j] = m[j].value(i);
    return t;
}

Matrix matrix_multiply(const Matrix& a, const Matrix& b) {
    if (a.isEmpty() || b.isEmpty()) return {};
    if (a.first().size() != b.size()) {
        qCritical("Matrix multiply: column/row mismatch.");
        return {};
    }
    const qsizetype cols = b.first().size();
    Matrix r = zeros(a.size(), cols);
    for (qsizetype i = 0; i < a.size(); ++i)
        for (qsizetype j = 0; j < cols; ++j) {
            double sum = 0.0;
            for (qsizetype k = 0; k < b.size(); ++k) sum += a[i].value(k) * b[k].value(j);
            r[i][j] = sum;
        }
    return r;
}

Matrix matrix_invert(const Matrix& m) {
    if (m.isEmpty()) return {};
    const qsizetype n = m.size();
    for (const auto& row : m)
        if (row.size() != n) {
            qCritical("Matrix invert: matrix must be square.");
            return {};
        }
    // Each row operation is applied to c and r alike, so r is the inverse once c has become the
    // identity. For [[0, 2], [4, 0]] the zero pivot swaps the rows, and dividing by 4 and 2 leaves
    // r = [[0, 0.25], [0.5, 0]].
    Matrix c = m;
    Matrix r = zeros(n, n);
    for (qsizetype i = 0; i < n; ++i) r[i][i] = 1.0;
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i][i] == 0.0) {
            for (qsizetype k = i + 1; k < n; ++k)
                if (c[k][i] != 0.0) {
                    c.swapItemsAt(i, k);
                    r.swapItemsAt(i, k);
                    break;
                }
        }
        if (c[i][i] == 0.0) {
            qCritical("Matrix invert: matrix is singular.");
            return {};
        }
        const double p = c[i][i];
        for (qsizetype j = 0; j < n; ++j) {
            c[i][j] /= p;
            r[i][j] /= p;
        }
        for (qsizetype j = 0; j < n; ++j) {
            if (j == i) continue;
            // Copied first, because the loop overwrites c[j][i] while later columns still need the
            // factor.
            const double f = c[j][i];
            for (qsizetype k = 0; k < n; ++k) {
                c[j][k] -= f * c[i][k];
                r[j][k] -= f * r[i][k];
            }
        }
    }
    return r;
}

}   // namespace calibration
