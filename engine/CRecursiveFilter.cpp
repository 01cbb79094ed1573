/*
 * Holds the setup side of the filter: orders, coefficients and history are written here, and
 * process reads them for each sample. Coefficients and history are cleared separately, so a filter
 * can restart from silence without being designed again.
 */
#include "engine/CRecursiveFilter.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace lumox
{

template <typename T>
CRecursiveFilter<T>::CRecursiveFilter (int numeratorOrder, int denominatorOrder)
    : m_nb (numeratorOrder), m_na (denominatorOrder)
{
    // Asserts vanish under NDEBUG, and process does not check the orders, so callers must keep
    // within the limit.
    assert (numeratorOrder <= maxOrder && denominatorOrder <= maxOrder);
    clearAll();
}

template <typename T> void CRecursiveFilter<T>::clearAll()
{
    std::fill (std::begin (m_b), std::end (m_b), T (0));
    std::fill (std::begin (m_a), std::end (m_a), T (0));
    resetHistory();
}

template <typename T> void CRecursiveFilter<T>::setB (int index, T value)
{
    assert (index >= 0 && index <= maxOrder);
    m_b[index] = value;
}

template <typename T> void CRecursiveFilter<T>::setA (int index, T value)
{
    assert (index >= 0 && index <= maxOrder);
    m_a[index] = value;
}

template <typename T> void CRecursiveFilter<T>::resetHistory()
{
    std::fill (std::begin (m_in), std::end (m_in), T (0));
    std::fill (std::begin (m_out), std::end (m_out), T (0));
    m_writePos = 0;
}

template <typename T> void CRecursiveFilter<T>::loadFir12 (const T* coefficients)
{
    m_nb = 11;
    // With -1 no tap passes the feedback test in process, so old feedback coefficients may stay in
    // place.
    m_na = -1;
    std::copy (coefficients, coefficients + 12, m_b);
}

template class CRecursiveFilter<float>;

} // namespace lumox
