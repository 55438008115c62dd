#ifndef TAVO_FELD_SCHLUESSEL_H_
#define TAVO_FELD_SCHLUESSEL_H_

#include <string>
#include <vector>

#include "tavo/export.h"

// The key of one field of a tax case: index (-1 and 0 both mean "no index"),
// name and two position numbers.
class TAVO_HOST_API FeldSchluessel {
 public:
  FeldSchluessel();  // index 0, empty name, positions 1 and 1
  FeldSchluessel(int index, const std::string& name, int nr1, int nr2);
  virtual ~FeldSchluessel();
  FeldSchluessel(const FeldSchluessel&) = default;
  FeldSchluessel& operator=(const FeldSchluessel&) = default;
  FeldSchluessel(FeldSchluessel&&) noexcept = default;
  FeldSchluessel& operator=(FeldSchluessel&&) noexcept = default;

  // Equal names and positions, indexes equal once -1 is read as 0.
  virtual bool equals(const FeldSchluessel& other) const;
  virtual bool notEquals(const FeldSchluessel& other) const;

  int getIndex() const { return index; }
  const std::string& getName() const { return name; }
  int getNr1() const { return nr1; }
  int getNr2() const { return nr2; }

  int index;
  std::string name;
  int nr1;
  int nr2;
};

// A list of field keys parsed from a text; keeps that text, which names the
// field(s) a finding is about.
class TAVO_HOST_API FeldSchluesselListe {
 public:
  explicit FeldSchluesselListe(const std::string& text);
  const std::string& getText() const { return text_; }
  const std::vector<FeldSchluessel>& getSchluessel() const { return schluessel_; }

 private:
  std::string text_;
  std::vector<FeldSchluessel> schluessel_;
};

#endif  // TAVO_FELD_SCHLUESSEL_H_
