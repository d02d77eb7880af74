// The K63Ext shared library. Its classes and functions come whole from the
// textcore archive (and, later, the document, view and exchange archives).
