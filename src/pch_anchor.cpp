// Anchor of the precompiled Qt header of the ui libraries (see src/CMakeLists.txt).
