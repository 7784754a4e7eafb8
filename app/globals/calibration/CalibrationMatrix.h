#pragma once
// Small dense matrices for the four-corner fit. A matrix is a list of rows;
// every routine answers an empty matrix for an input it cannot handle.
#include <QList>

namespace calibration {

using Matrix = QList<QList<double>>;

Matrix transpose_matrix(const Matrix& m);
// Logs "Matrix multiply: column/row mismatch." on incompatible shapes.
Matrix matrix_multiply(const Matrix& a, const Matrix& b);
// Gauss-Jordan without pivot search: a row exchange only on an exact zero
// pivot. Logs "Matrix invert: matrix must be square." or
// "Matrix invert: matrix is singular." and answers an empty matrix.
Matrix matrix_invert(const Matrix& m);

}   // namespace calibration
