// The wide interface's form: at file level, no namespace.
class ISDK
{
public:
	virtual Boolean YCOM_CALLTYPE IsVisible(KDObjectHandle h) = 0;
	virtual void YCOM_CALLTYPE Reset() = 0;
};
