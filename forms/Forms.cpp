// The forms are header templates; this unit gives the library its one object file.
