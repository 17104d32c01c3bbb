namespace A { namespace B {
class C : public D { virtual void YCOM_CALLTYPE F(Sint32 x = (Sint32) 0, ) const = 0; };
/* open