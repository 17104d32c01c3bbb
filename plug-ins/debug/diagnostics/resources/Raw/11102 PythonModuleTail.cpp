// The module "ys" over the method table above.
static struct PyModuleDef _YSModule = {PyModuleDef_HEAD_INIT, "ys", NULL, -1, _YSMethods, NULL, NULL, NULL, NULL};

PyMODINIT_FUNC PyInit_ys(void) { return PyModule_Create(&_YSModule); }
