// The library's content is its embedded bitmap; this file only gives it a translation unit.
