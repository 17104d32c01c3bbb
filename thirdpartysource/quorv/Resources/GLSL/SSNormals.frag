#version 120
#include "SSNormals.frag.h"
void OutputNormal(vec4 record)
{
#if kOutputNormal
    gl_FragData[kNormalAttachment] = record;
#endif
}
