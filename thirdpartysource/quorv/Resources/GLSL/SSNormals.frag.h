#ifndef SSNORMALS_FRAG_H
#define SSNORMALS_FRAG_H
// The normal record (id, eye-space unit normal) for the screen-space passes.
#define kOutputNormal 0
#define kNormalAttachment 2
void OutputNormal(vec4 record);
#endif
